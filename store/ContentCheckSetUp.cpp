/*
 * Reads the chosen model files, derives from their digests the key under which a store keeps
 * verdicts, and builds the models either at once or on first need. One loading function serves
 * both ways, so a late load works from the same ContentModelFiles whose digests made the key.
 */
#include "ContentCheckSetUp.h"

#include <utility>
#include <vector>

#include "ContentModelFiles.h"

namespace quillane {

std::optional<ContentCheckSetUp> SetUpContentCheck(const ContentModelChoice& choice,
                                                   std::shared_ptr<ResultsStore> store,
                                                   std::string& error) {
  ContentCpuLevel level;
  if (!ChooseContentCpuLevel(level, error)) return std::nullopt;
  // In the order the checker runs them: the small network first.
  std::vector<std::string> paths;
  // A choice that is neither Mid nor Small passes both tests and gives two paths.
  if (choice.networks != ContentNetworks::Mid) paths.push_back(choice.smallModelPath);
  if (choice.networks != ContentNetworks::Small) paths.push_back(choice.midModelPath);
  auto files = std::make_shared<std::vector<ContentModelFiles>>();
  std::vector<Sha256Digest> digests;
  for (const std::string& path : paths) {
    std::optional<ContentModelFiles> read = ContentModelFiles::Read(path, error);
    if (!read) return std::nullopt;
    digests.push_back(read->Digest());
    files->push_back(std::move(*read));
  }
  const float screenLevel = ContentScreenLevel(choice.threshold);
  const std::string key = ContentModelsKey(digests, choice.networks, screenLevel);

  // Shares ownership of the files, since ContentModels may call it after this function has
  // returned.
  auto load = [files, level](std::string& loadError) -> std::optional<ContentModels::Models> {
    ContentModels::Models models;
    for (const ContentModelFiles& held : *files) {
      models.push_back(held.Load(level, loadError));
      if (!models.back()) return std::nullopt;
    }
    return models;
  };

  ContentCheckSetUp setUp{ContentModels(choice.networks, screenLevel,
                                        [load]() mutable {
                                          std::string ignored;
                                          return load(ignored);
                                        }),
                          nullptr};
  if (store) {
    setUp.results = std::make_shared<StoredContentResults>(
        store, ContentCacheKey{key, kContentPreprocessingVersion, choice.frames});
    if (store->KnowsModels(key)) return setUp;
  }
  std::optional<ContentModels::Models> loaded = load(error);
  if (!loaded) return std::nullopt;
  // Reached only after a successful load, so a key in the store stands for files that have loaded
  // once. The next set-up with the same key returns above, with the late loader in place.
  if (store) store->RememberModels(key);
  setUp.models = ContentModels(choice.networks, screenLevel, std::move(*loaded));
  return setUp;
}

}  // namespace quillane
