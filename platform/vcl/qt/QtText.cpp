// SPDX-License-Identifier: MIT
#include "platform/vcl/qt/QtText.h"

#include <QByteArray>

namespace hizuke {

// On Linux the code page is UTF-8; a name that is not valid UTF-8 still shows, with
// replacement characters, while the list keeps its true bytes.
QString ToDisplayText(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromDisplayText(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace hizuke
