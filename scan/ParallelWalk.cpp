#include "ParallelWalk.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "FileMasks.h"
#include "FolderIdentitySet.h"
#include "WalkTask.h"

namespace quillane {
namespace {

// A task no thread will take, the scan being stopped: it ends with nothing walked, but a hit
// waiting for its content check is still reported, without a verdict.
void Abandon(WalkTask& task) {
  std::vector<WalkEvent> events;
  const auto* content = std::get_if<ContentJob>(&task.job);
  if (content && content->keyword)
    events.push_back(walk_event::Found{{task.path, true, std::nullopt, {}}, *content->keyword});
  task.Publish(events, true);
}

// Subtrees waiting for a thread, oldest first: the replay needs the earliest ones first.
class WorkQueue {
 public:
  explicit WorkQueue(size_t threads) : threads_(threads) {}

  void Push(WalkTask* task) {
    std::unique_lock lock(mutex_);
    if (stopped_) {
      lock.unlock();
      Abandon(*task);
      return;
    }
    pending_.push_back(task);
    waiting_.store(pending_.size(), std::memory_order_relaxed);
    changed_.notify_one();
  }

  // The next task; none once every task is done or the scan was stopped.
  WalkTask* Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
      return stopped_ || !pending_.empty() || running_.load(std::memory_order_relaxed) == 0;
    });
    if (stopped_ || pending_.empty()) {
      changed_.notify_all();
      return nullptr;
    }
    WalkTask* task = pending_.front();
    pending_.pop_front();
    waiting_.store(pending_.size(), std::memory_order_relaxed);
    running_.fetch_add(1, std::memory_order_relaxed);
    return task;
  }

  void Done() {
    std::lock_guard lock(mutex_);
    running_.fetch_sub(1, std::memory_order_relaxed);
    changed_.notify_all();
  }

  // No thread takes another task: those waiting, and any pushed from now on, are abandoned.
  void Stop() {
    std::deque<WalkTask*> untaken;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      untaken.swap(pending_);
      waiting_.store(0, std::memory_order_relaxed);
      changed_.notify_all();
    }
    for (WalkTask* task : untaken) Abandon(*task);
  }

  // Whether a thread is idle for want of work. Handing over only then keeps the tasks few
  // and large: each costs a hand-over between threads.
  bool Hungry() const {
    return waiting_.load(std::memory_order_relaxed) == 0 &&
           running_.load(std::memory_order_relaxed) < threads_;
  }
  // Whether a picture to judge may wait here: a few keep every thread busy in a folder of
  // pictures, where judging dwarfs the cost of a hand-over.
  bool TakesMoreContent() const { return waiting_.load(std::memory_order_relaxed) < threads_; }

 private:
  const size_t threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WalkTask*> pending_;
  std::atomic<size_t> waiting_{0};  // pending_.size(), for Hungry
  std::atomic<size_t> running_{0};
  bool stopped_ = false;
};

// What the walking threads share, for all the folders of one scan.
struct Shared {
  Shared(size_t threads, const ParallelWalkHost& replayHost, WalkRules walkRules)
      : queue(threads), host(replayHost), rules(walkRules) {}

  WorkQueue queue;
  std::mutex claimsMutex;
  FolderIdentitySet claims;  // folders some thread has entered
  std::atomic<bool> stop{false};
  const ParallelWalkHost& host;  // read only what any thread may read
  const WalkRules rules;

  bool Claim(const FolderIdentity& folder) {
    std::lock_guard lock(claimsMutex);
    return claims.Insert(folder);
  }
};

constexpr size_t kPublishEvery = 256;

// A task carries the whole path of its folder, and the thread that takes it folds that path
// again: past this length a thread keeps the subtree, so that deep trees cost no more with
// threads than without.
constexpr size_t kLongestPathHandedOver = 4096;

// A walking thread's host: hits and counts become events of the task being walked.
class RecordingHost : public ScanHost {
 public:
  explicit RecordingHost(Shared& shared)
      : shared_(shared),
        keywords_(shared.host.Keywords()),
        content_(shared.host.ChecksContent() ? shared.host.MakeContentChecker() : nullptr) {}

  void StartTask(WalkTask& task) { task_ = &task; }
  void Record(WalkEvent event) {
    events_.push_back(std::move(event));
    if (events_.size() >= kPublishEvery) task_->Publish(events_, false);
  }
  void FinishTask() {
    // The task may be freed as soon as it is published finished.
    task_->Publish(events_, true);
    task_ = nullptr;
  }

  void ShowPath(std::u16string_view) override {}
  void ProcessMessages() override {}
  bool StopRequested() override {
    return shared_.stop.load(std::memory_order_relaxed) || shared_.host.InterruptRequested();
  }
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override {
    lastMatch_ = keywords_.FirstMatch(foldedPath);
    return lastMatch_.has_value();
  }
  void ReportHit(const ScanFinding& finding) override {
    // A keyword hit is recorded with its count; a verdict alone at once.
    if (finding.keywordHit)
      hit_ = finding;
    else
      Record(walk_event::Found{finding, 0});
  }
  bool ChecksContent() const override { return content_ != nullptr; }
  bool ReadsArchives() const override { return shared_.host.ReadsArchives(); }
  void ArchiveRead(const ScanPath& archive) override {
    Record(walk_event::ArchiveNote{archive, std::nullopt});
  }
  void ArchiveSkipped(const ScanPath& item, ArchiveSkip reason) override {
    Record(walk_event::ArchiveNote{item, reason});
  }
  // An archive met while walking, to be read by another thread when one would take it.
  bool HandOverArchive(const ScanPath& file, ReadableFile& opened, ContainerKind kind) {
    if (!shared_.queue.TakesMoreContent()) return false;
    auto task = std::make_unique<WalkTask>(file, ArchiveJob{std::move(opened), kind});
    shared_.queue.Push(task.get());
    Record(walk_event::Subtask{std::move(task)});
    return true;
  }
  ContentChecker* ContentCheckFor(const ScanPath&) override { return content_.get(); }
  // The file being handled, to be judged by another thread when one would take it.
  bool HandOver(const ScanPath& file, ReadableFile& opened, ContentKind kind, bool keywordHit) {
    if (!shared_.queue.TakesMoreContent()) return false;
    std::optional<uint32_t> keyword;
    if (keywordHit) keyword = static_cast<uint32_t>(*lastMatch_);
    auto task = std::make_unique<WalkTask>(file, ContentJob{std::move(opened), kind, keyword});
    shared_.queue.Push(task.get());
    Record(walk_event::Subtask{std::move(task)});
    hitHandedOver_ = keywordHit;
    return true;
  }
  // A file another thread handed over: its verdict, and its hit when it is one.
  void JudgeHandedOver(const WalkTask& task) {
    const ContentJob& job = std::get<ContentJob>(task.job);
    std::optional<ContentVerdict> verdict =
        content_->Judge(job.file, job.kind, [this] { return !StopRequested(); });
    // A keyword hit stays one when a stop cuts its content check short.
    if (job.keyword)
      Record(walk_event::Found{{task.path, true, std::move(verdict), {}}, *job.keyword});
    else if (verdict)
      Record(walk_event::Found{{task.path, false, std::move(verdict), {}}, 0});
  }
  void WaitAfterFile() override {}
  // A hit is recorded with its count, so that a stop can never come between the two.
  void CountExaminedFile() override {
    if (hitHandedOver_) {  // recorded, and counted, by the task that judges it
      hitHandedOver_ = false;
    } else if (hit_) {
      Record(walk_event::Found{std::move(*hit_), static_cast<uint32_t>(*lastMatch_)});
      hit_.reset();
    } else if (auto* run =
                   events_.empty() ? nullptr : std::get_if<walk_event::Examined>(&events_.back())) {
      ++run->files;
    } else {
      Record(walk_event::Examined{1});
    }
  }
  void ShowFileDone() override {}

 private:
  Shared& shared_;
  CompiledKeywordSet keywords_;  // each thread its own: it keeps working buffers
  std::optional<size_t> lastMatch_;
  std::optional<ScanFinding> hit_;  // the file under examination, when it is a keyword hit
  std::unique_ptr<ContentChecker> content_;
  bool hitHandedOver_ = false;  // the file under examination is judged, and recorded, by a task
  WalkTask* task_ = nullptr;
  std::vector<WalkEvent> events_;
};

// The walk of one task: folders are claimed across threads, and subfolders handed to idle
// threads.
class TaskWalk : public FolderWalk {
 public:
  TaskWalk(RecordingHost& host, Shared& shared, size_t handleBudget)
      : FolderWalk(host, ScanFileMasks, shared.rules, handleBudget), host_(host), shared_(shared) {}

 protected:
  bool Claim(const FolderIdentity& folder, const ScanPath& path) override {
    if (shared_.Claim(folder)) return true;
    host_.Record(walk_event::Revisit{path, folder});
    return false;
  }
  bool HandOver(OpenedFolder& folder, const ScanPath& path) override {
    // The last subfolder of a folder is walked here: this thread would have nothing else to
    // do, and a chain of single subfolders would pass from thread to thread at every level.
    if (!FoldersLeftToEnter() || path.native.size() > kLongestPathHandedOver ||
        !shared_.queue.Hungry())
      return false;
    auto task = std::make_unique<WalkTask>(path, FolderJob{std::move(folder)});
    shared_.queue.Push(task.get());
    host_.Record(walk_event::Subtask{std::move(task)});
    return true;
  }
  bool HandOverContent(const ScanPath& file, ReadableFile& opened, ContentKind kind,
                       bool keywordHit) override {
    return host_.HandOver(file, opened, kind, keywordHit);
  }
  bool HandOverArchive(const ScanPath& file, ReadableFile& opened, ContainerKind kind) override {
    return host_.HandOverArchive(file, opened, kind);
  }
  void Entered(const FolderIdentity& folder) override { host_.Record(walk_event::Entered{folder}); }
  void Left() override { host_.Record(walk_event::Left{}); }
  void NotListed(const ScanPath& folder, std::optional<FolderIdentity> firstMet,
                 int error) override {
    host_.Record(walk_event::NotListed{folder, firstMet, error});
  }

 private:
  RecordingHost& host_;
  Shared& shared_;
};

void WalkTasks(Shared& shared, uint64_t fileSystem, size_t handleBudget) {
  RecordingHost host(shared);
  // One walk for all the tasks of this thread: its masks and buffers serve them all.
  TaskWalk walk(host, shared, handleBudget);
  while (WalkTask* task = shared.queue.Pop()) {
    host.StartTask(*task);
    if (auto* folder = std::get_if<FolderJob>(&task->job))
      walk.WalkOpened(std::move(folder->folder), task->path, fileSystem);
    else if (auto* archive = std::get_if<ArchiveJob>(&task->job))
      walk.ReadArchive(task->path, archive->file, archive->kind);
    else
      host.JudgeHandedOver(*task);
    host.FinishTask();
    shared.queue.Done();
  }
}

// The walk run here, on the replaying thread, for a folder whose first way in the threads
// did not take: it decides with the replay's own record of the folders met.
class ReplayWalk : public FolderWalk {
 public:
  ReplayWalk(ParallelWalkHost& host, WalkRules rules, size_t handleBudget, FolderIdentitySet& met)
      : FolderWalk(host, ScanFileMasks, rules, handleBudget), met_(met) {}

 protected:
  bool Claim(const FolderIdentity& folder, const ScanPath&) override { return met_.Insert(folder); }

 private:
  FolderIdentitySet& met_;
};

// Replays the tasks' events in walk order with the one-thread walk's rule: each folder is
// entered once, under the first path that meets it. Tasks handed over inside tasks are
// replayed from a stack of its own, so no depth of the tree deepens the call stack, and each
// task is freed once replayed.
class Replay {
 public:
  Replay(ParallelWalkHost& host, WalkRules rules, size_t handleBudget)
      : host_(host), rules_(rules), handleBudget_(handleBudget) {}

  bool Met(const FolderIdentity& folder) const { return met_.Contains(folder); }

  // Replays `root` and the tasks within it; false when a stop came first. The events not
  // replayed then, and the tasks they own, are kept for Finish: threads may still be walking
  // those tasks.
  bool Run(WalkTask& root, uint64_t fileSystem) {
    fileSystem_ = fileSystem;
    frames_.push_back({&root, false, {}, 0});
    return Continue();
  }

  // After a stop, once every task is finished or abandoned: replays all that the threads
  // found up to the stop, so that no hit found is lost, and walks nothing more here.
  void Finish() {
    stopped_ = true;
    Continue();
  }

 private:
  struct Frame {
    WalkTask* task;
    bool skipping;  // inside a folder met before: the task's events are passed over
    std::vector<WalkEvent> events;
    size_t next;
  };

  // Replays from where the last call left off; false when a stop came first.
  bool Continue() {
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      if (frame.next == frame.events.size()) {
        frame.events.clear();
        frame.next = 0;
        if (frame.task->Take(frame.events)) continue;
        frames_.pop_back();
        if (!frames_.empty()) FreeSubtask(frames_.back());
        continue;
      }
      if (!stopped_ && !frame.skipping && host_.StopRequested()) return false;
      WalkEvent& event = frame.events[frame.next++];
      if (auto* subtask = std::get_if<walk_event::Subtask>(&event)) {
        const bool skipping = frame.skipping || skippedDepth_ > 0;
        frames_.push_back({subtask->task.get(), skipping, {}, 0});
      } else if (!frame.skipping) {
        Event(event);
      }
    }
    return true;
  }

  // The subtask just replayed is freed with the event that owns it.
  static void FreeSubtask(Frame& parent) {
    std::get<walk_event::Subtask>(parent.events[parent.next - 1]).task.reset();
  }

  void Event(WalkEvent& event) {
    if (auto* entered = std::get_if<walk_event::Entered>(&event)) {
      if (skippedDepth_ > 0 || !met_.Insert(entered->folder)) ++skippedDepth_;
      return;
    }
    if (std::holds_alternative<walk_event::Left>(event)) {
      if (skippedDepth_ > 0) --skippedDepth_;
      return;
    }
    if (skippedDepth_ > 0) return;
    if (auto* examined = std::get_if<walk_event::Examined>(&event)) {
      host_.CountExaminedFiles(examined->files);
    } else if (auto* found = std::get_if<walk_event::Found>(&event)) {
      host_.ReportFound(found->finding, found->keyword);
      if (found->finding.keywordHit) host_.CountExaminedFiles(1);
    } else if (auto* archive = std::get_if<walk_event::ArchiveNote>(&event)) {
      if (archive->skipped)
        host_.ArchiveSkipped(archive->item, *archive->skipped);
      else
        host_.ArchiveRead(archive->item);
    } else if (auto* unlisted = std::get_if<walk_event::NotListed>(&event)) {
      if (!unlisted->firstMet || met_.Insert(*unlisted->firstMet))
        host_.FolderNotListed(unlisted->folder, unlisted->error);
    } else if (auto* revisit = std::get_if<walk_event::Revisit>(&event)) {
      // After a stop such a folder is not walked, and what a thread met in it by a later way
      // in is passed over: the hits keep the one-thread walk's paths and order.
      if (met_.Insert(revisit->identity) && !stopped_) Walk(revisit->folder, revisit->identity);
    }
  }

  void Walk(const ScanPath& folder, const FolderIdentity& identity) {
    OpenedFolder opened = OpenWalkRoot(host_, folder);
    if (!opened) return;
    // Replaced since a thread met it: what is there now is entered once like any other.
    if (!(opened.identity == identity) && !met_.Insert(opened.identity)) return;
    ReplayWalk(host_, rules_, handleBudget_, met_)
        .WalkOpened(std::move(opened), folder, fileSystem_);
  }

  ParallelWalkHost& host_;
  const WalkRules rules_;
  const size_t handleBudget_;
  uint64_t fileSystem_ = 0;
  FolderIdentitySet met_;    // over all the folders of the scan
  size_t skippedDepth_ = 0;  // inside folders met before: their events are passed over
  std::vector<Frame> frames_;
  bool stopped_ = false;  // no thread walks any more: every task's events are all there
};

}  // namespace

struct ParallelWalk::State {
  State(ParallelWalkHost& scanHost, WalkRules rules, size_t threads)
      : host(scanHost),
        jobs(threads),
        // Every thread, this one included, walks with its share of the handles.
        handleBudget(FolderHandleBudget(threads + 1)),
        shared(threads, scanHost, rules),
        replay(scanHost, rules, handleBudget) {}

  ParallelWalkHost& host;
  const size_t jobs;
  const size_t handleBudget;
  Shared shared;
  Replay replay;
};

ParallelWalk::ParallelWalk(ParallelWalkHost& host, WalkRules rules, size_t jobs)
    : state_(std::make_unique<State>(host, rules, jobs)) {}

ParallelWalk::~ParallelWalk() = default;

void ParallelWalk::Walk(ScanPath folder) {
  State& state = *state_;
  if (state.shared.stop) return;
  OpenedFolder root = OpenWalkRoot(state.host, folder);
  if (!root || state.replay.Met(root.identity)) return;
  const uint64_t fileSystem = root.identity.device;

  state.shared.Claim(root.identity);
  WalkTask rootTask(std::move(folder), FolderJob{std::move(root)});
  state.shared.queue.Push(&rootTask);
  {
    std::vector<std::jthread> threads;
    state.host.StartThreads([&] {
      for (size_t i = 0; i < state.jobs; ++i)
        threads.emplace_back([&] { WalkTasks(state.shared, fileSystem, state.handleBudget); });
    });
    if (state.replay.Run(rootTask, fileSystem)) return;
    state.shared.stop = true;
    state.shared.queue.Stop();
  }  // the threads stop at their next file or folder and are joined
  state.replay.Finish();
}

}  // namespace quillane
