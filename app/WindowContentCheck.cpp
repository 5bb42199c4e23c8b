#include "WindowContentCheck.h"

#include <cstdio>

#include "ContentCheckSetUp.h"
#include "FileProbe.h"
#include "Utf.h"

namespace quillane {

WindowContentCheck::WindowContentCheck(TCheckBox& box, ContentCheckSettings settings)
    : box_(box), settings_(std::move(settings)) {
  // What ticking it does and costs, before the user finds out from a long scan; a line each,
  // as tooltips do not wrap Chinese text by themselves.
  box_.SetHint(
      u"查看图片和视频的画面，不论文件名，找出看似色情的文件。\n"
      u"比只查文件名慢得多：每张图片都要解码和识别。\n"
      u"可能认错：普通图片会被当成可疑的，可疑的也会漏掉；结果只供参考。");
  // Without its models or its decoder the check cannot run: the box says which is missing.
  if (!ProbeFile(settings_.modelPath).regularFile) {
    box_.SetEnabled(false);
    box_.SetHint(u"找不到识别模型: " + Utf8ToUtf16(settings_.modelPath));
  } else if (!ProbeFile(settings_.midModelPath).regularFile) {
    box_.SetEnabled(false);
    box_.SetHint(u"找不到识别模型: " + Utf8ToUtf16(settings_.midModelPath));
  } else if (!ProbeFile(settings_.decoder.workerPath).regularFile) {
    box_.SetEnabled(false);
    box_.SetHint(u"找不到解码程序: " + Utf8ToUtf16(settings_.decoder.workerPath));
  }
}

ContentChecker* WindowContentCheck::ForScan(std::u16string& problem) {
  if (!box_.Checked()) return nullptr;
  if (!checker_) {
    std::string error;
    // A store that cannot be used is named on stderr, and the check goes on without it.
    if (!store_ && !settings_.storePath.empty()) {
      store_ = ResultsStore::Open(settings_.storePath, error);
      if (!store_) std::fprintf(stderr, "quillane: warning: %s\n", error.c_str());
    }
    ContentModelChoice choice;
    choice.networks = ContentNetworks::Both;
    choice.threshold = settings_.threshold;
    choice.smallModelPath = settings_.modelPath;
    choice.midModelPath = settings_.midModelPath;
    choice.frames = settings_.decoder.frames;
    std::optional<ContentCheckSetUp> setUp = SetUpContentCheck(choice, store_, error);
    if (!setUp) {
      problem = u"无法读取识别模型: " + Utf8ToUtf16(error);
      return nullptr;
    }
    checker_ = std::make_unique<ContentChecker>(setUp->models, settings_.decoder);
    checker_->UseResults(std::move(setUp->results), settings_.threshold);
  }
  return checker_.get();
}

std::shared_ptr<ResultsStore> WindowContentCheck::Store(std::string& problem) {
  if (!store_ && settings_.storePath.empty()) problem = "没有结果库";
  if (!store_ && !settings_.storePath.empty())
    store_ = ResultsStore::Open(settings_.storePath, problem);
  return store_;
}

void WindowContentCheck::ScanFinished() {
  if (store_) store_->Flush();
}

}  // namespace quillane
