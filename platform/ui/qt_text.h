#pragma once
// The Qt-free code's texts (UTF-8 bytes) as Qt strings, for every window and adapter.
#include <QString>
#include <string_view>

namespace vantorel {

// Invalid UTF-8 becomes replacement characters, as QString::fromUtf8 makes it.
inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace vantorel
