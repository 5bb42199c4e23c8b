#include "WindowContentCheck.h"

#include "FileProbe.h"
#include "Utf.h"

namespace quillane {

WindowContentCheck::WindowContentCheck(TCheckBox& box, ContentCheckSettings settings)
    : box_(box), settings_(std::move(settings)) {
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
    ContentModels models{ContentNetworks::Both, nullptr, nullptr,
                         ContentScreenLevel(settings_.threshold)};
    std::string error;
    models.small = ContentModel::Load(settings_.modelPath, error);
    if (models.small) models.mid = ContentModel::Load(settings_.midModelPath, error);
    if (!models.mid) {
      problem = u"无法读取识别模型: " + Utf8ToUtf16(error);
      return nullptr;
    }
    checker_ = std::make_unique<ContentChecker>(models, settings_.decoder);
  }
  return checker_.get();
}

}  // namespace quillane
