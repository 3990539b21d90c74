#include "app/ini_path.h"

namespace {

constexpr std::string_view kFallbackName = "Pxtape.ini";
constexpr std::string_view kExtension = ".ini";

}  // namespace

std::string IniPathForModule(std::string_view modulePath)
{
    if (modulePath.empty())
        return std::string(kFallbackName);

    // Only a dot after the last separator starts an extension: one in a
    // folder name does not. (A drive such as "C:" holds no dot.)
    const size_t separator = modulePath.find_last_of("\\/");
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;

    const size_t dot = modulePath.find_last_of('.');
    const size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : modulePath.size();

    std::string path(modulePath.substr(0, stemEnd));
    path += kExtension;
    return path;
}
