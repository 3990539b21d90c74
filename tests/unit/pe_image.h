#pragma once
// What a test needs of a Windows executable, read from its bytes without Windows:
// the header flags the loader acts on, the libraries it imports, the dependent load
// flags of its load configuration.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PeImage {
    uint16_t machine = 0;
    bool pe32Plus = false;
    uint16_t dllCharacteristics = 0;
    // As the import directory spells them.
    std::vector<std::string> imports;
    // Nothing without a load configuration or when it is too short to hold the field.
    std::optional<uint16_t> dependentLoadFlags;
};

// The image, or nothing with the reason in `error` when the bytes are no PE image or
// a part that is read lies outside them.
std::optional<PeImage> ReadPeImage(const std::vector<uint8_t>& bytes, std::string& error);
