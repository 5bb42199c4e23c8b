#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ContentCheck.h"
#include "ResultsStore.h"

namespace quillane {

// The models a content check is to run, and where their files are.
struct ContentModelChoice {
  ContentNetworks networks = kDefaultContentNetworks;
  float threshold = kDefaultContentThreshold;
  std::string smallModelPath;  // model.json of each network
  std::string midModelPath;
  int frames = kDefaultContentFrames;
};

// What every thread's checker of one scan shares: the models, and the results kept for them.
struct ContentCheckSetUp {
  ContentModels models;
  std::shared_ptr<ContentResults> results;  // none without a store
};

// The models' files are read and hashed now. The models are loaded now too, so that a missing
// or broken model is said before anything is scanned; but when `store` has seen these very
// files load before, only when the first picture it holds no verdict for needs them, so that a
// rescan of what the store knows costs no model. None, with `error` set to one line, when a
// model cannot be read or loaded.
std::optional<ContentCheckSetUp> SetUpContentCheck(const ContentModelChoice& choice,
                                                   std::shared_ptr<ResultsStore> store,
                                                   std::string& error);

}  // namespace quillane
