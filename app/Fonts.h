#pragma once

#include <QFont>
#include <QStringList>

namespace quillane {

// A font of the given faces at a pixel height. The Chinese faces come first; Noto CJK, which
// Debian provides, stands in where they are not installed.
inline QFont FontOf(QStringList faces, int pixelHeight) {
  faces << "Noto Serif CJK SC" << "Noto Sans CJK SC";
  QFont font;
  font.setFamilies(faces);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace quillane
