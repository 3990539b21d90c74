/*
 * Reads the machine, the flags and the imported library names out of the bytes of a PE file
 * without loading it. ReadPeImage follows the headers in file order, collects the section table,
 * and only then looks at the import and load configuration directories, whose addresses FileOffset
 * must translate through those sections. Reader checks the bounds of its reads and answers with an
 * empty optional past the end. Whatever is missing ends the whole read with a reason in the error
 * string, which is left untouched on success.
 */
#include "tests/unit/pe_image.h"

#include <cstddef>

namespace {

// Offsets of the PE format (the PE32 / PE32+ optional header differ where noted).
constexpr size_t kPeOffsetAt = 0x3C;
constexpr size_t kFileHeaderSize = 20;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
// The same in both forms: PE32+ has no BaseOfData, but its ImageBase is wider by the same four
// bytes.
constexpr size_t kDllCharacteristicsAt = 70;
constexpr size_t kDataDirectoriesAt32 = 96;
// Sixteen bytes further on than in PE32, because the four stack and heap sizes are 8 bytes each
// instead of 4.
constexpr size_t kDataDirectoriesAt64 = 112;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kLoadConfigDirectory = 10;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kImportDescriptorSize = 20;
constexpr size_t kImportNameAt = 12;
constexpr size_t kDependentLoadFlagsAt32 = 0x36;
constexpr size_t kDependentLoadFlagsAt64 = 0x4E;

struct Section {
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawSize;
    uint32_t rawOffset;
};

// Keeps a reference to the bytes, so it must not outlive them.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    bool Has(size_t offset, size_t size) const
    {
        // Written as a subtraction because offset + size could wrap round. The first test keeps
        // the subtraction from wrapping in turn: with 10 bytes, an offset of 8 leaves 2, so a read
        // of 4 is refused.
        return offset <= m_bytes.size() && size <= m_bytes.size() - offset;
    }

    template <typename Unsigned>
    std::optional<Unsigned> Read(size_t offset) const
    {
        if (!Has(offset, sizeof(Unsigned)))
            return std::nullopt;
        Unsigned value = 0;
        // Puts the value together from its lowest byte up, which makes the result independent of
        // the host's byte order and of alignment: the bytes 4D 5A give 0x5A4D.
        for (size_t i = 0; i < sizeof(Unsigned); ++i)
            value |= static_cast<Unsigned>(static_cast<Unsigned>(m_bytes[offset + i]) << (8 * i));
        return value;
    }

    std::optional<std::string> ReadText(size_t offset) const
    {
        std::string text;
        for (size_t at = offset; at < m_bytes.size(); ++at) {
            if (m_bytes[at] == 0)
                return text;
            text += static_cast<char>(m_bytes[at]);
        }
        // The bytes ended before a NUL, or the offset was already past them; a name that is cut
        // off is not returned in part.
        return std::nullopt;
    }

private:
    const std::vector<uint8_t>& m_bytes;
};

// The file offset of a relative virtual address, inside the raw data of its section.
std::optional<size_t> FileOffset(const std::vector<Section>& sections, uint32_t rva)
{
    for (const Section& section : sections) {
        // A virtual size of 0 says nothing about the extent, so the raw size takes its place.
        const uint32_t extent = section.virtualSize ? section.virtualSize : section.rawSize;
        // The first comparison must come first, since the unsigned difference would wrap for an
        // address below the section.
        if (rva >= section.virtualAddress && rva - section.virtualAddress < extent) {
            const uint32_t into = rva - section.virtualAddress;
            // The section is larger in memory than in the file here, and the rest has no bytes to
            // read. With address 0x1000, virtual size 0x300, raw size 0x200 and raw offset 0x400,
            // the address 0x1010 maps to 0x410, while 0x1250 maps to nothing.
            if (into >= section.rawSize)
                return std::nullopt;
            return size_t{section.rawOffset} + into;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PeImage> ReadPeImage(const std::vector<uint8_t>& bytes, std::string& error)
{
    const Reader in(bytes);
    auto fail = [&](const char* reason) -> std::optional<PeImage> {
        error = reason;
        return std::nullopt;
    };
    // An empty optional is unequal to any value, so a file too short for the field fails here too.
    if (in.Read<uint16_t>(0) != uint16_t{0x5A4D})
        return fail("no MZ header");
    const auto peAt = in.Read<uint32_t>(kPeOffsetAt);
    if (!peAt || in.Read<uint32_t>(*peAt) != uint32_t{0x00004550})
        return fail("no PE signature");

    PeImage image;
    // Skips the four bytes of the signature.
    const size_t fileHeader = size_t{*peAt} + 4;
    const auto machine = in.Read<uint16_t>(fileHeader);
    const auto sectionCount = in.Read<uint16_t>(fileHeader + 2);
    const auto optionalSize = in.Read<uint16_t>(fileHeader + 16);
    const size_t optional = fileHeader + kFileHeaderSize;
    const auto magic = in.Read<uint16_t>(optional);
    if (!machine || !sectionCount || !optionalSize || !magic)
        return fail("the file header is cut off");
    if (*magic != kPe32Magic && *magic != kPe32PlusMagic)
        return fail("unknown optional header");
    image.machine = *machine;
    image.pe32Plus = *magic == kPe32PlusMagic;

    const auto dllCharacteristics = in.Read<uint16_t>(optional + kDllCharacteristicsAt);
    const size_t directoriesAt =
        optional + (image.pe32Plus ? kDataDirectoriesAt64 : kDataDirectoriesAt32);
    // The number of directories is the field right before the first of them, in both forms.
    const auto directoryCount = in.Read<uint32_t>(directoriesAt - 4);
    if (!dllCharacteristics || !directoryCount)
        return fail("the optional header is cut off");
    image.dllCharacteristics = *dllCharacteristics;

    std::vector<Section> sections;
    // The table follows the optional header at the size the file declares, which need not match
    // the fields read above.
    const size_t sectionTable = optional + *optionalSize;
    for (size_t i = 0; i < *sectionCount; ++i) {
        const size_t at = sectionTable + i * kSectionHeaderSize;
        const auto virtualSize = in.Read<uint32_t>(at + 8);
        const auto virtualAddress = in.Read<uint32_t>(at + 12);
        const auto rawSize = in.Read<uint32_t>(at + 16);
        const auto rawOffset = in.Read<uint32_t>(at + 20);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
            return fail("the section table is cut off");
        sections.push_back({*virtualAddress, *virtualSize, *rawSize, *rawOffset});
    }

    struct Directory {
        uint32_t rva = 0;
        uint32_t size = 0;
    };
    // Keeps two outcomes apart: a directory beyond the declared count is simply absent and comes
    // back with address 0, while one that is declared but cut off gives an empty optional and
    // fails the read.
    auto directory = [&](uint32_t index) -> std::optional<Directory> {
        if (index >= *directoryCount)
            return Directory{};
        const auto rva = in.Read<uint32_t>(directoriesAt + 8 * index);
        const auto size = in.Read<uint32_t>(directoriesAt + 8 * index + 4);
        if (!rva || !size)
            return std::nullopt;
        return Directory{*rva, *size};
    };

    const auto imports = directory(kImportDirectory);
    if (!imports)
        return fail("the data directories are cut off");
    // No import directory is not an error; the list of imports stays empty.
    if (imports->rva != 0) {
        const auto table = FileOffset(sections, imports->rva);
        if (!table)
            return fail("the import directory lies outside the sections");
        // The table ends with an all-zero descriptor; its name field is zero there.
        for (size_t at = *table;; at += kImportDescriptorSize) {
            // This read also bounds the loop: a table without its closing descriptor runs off the
            // end of the bytes, 20 at a time, and fails.
            const auto nameRva = in.Read<uint32_t>(at + kImportNameAt);
            if (!nameRva)
                return fail("the import directory is cut off");
            if (*nameRva == 0)
                break;
            // The name has an address of its own and may lie in a different section from the
            // table, so it is translated separately.
            const auto nameAt = FileOffset(sections, *nameRva);
            const auto name = nameAt ? in.ReadText(*nameAt) : std::nullopt;
            if (!name)
                return fail("an imported library's name lies outside the file");
            image.imports.push_back(*name);
        }
    }

    const auto loadConfig = directory(kLoadConfigDirectory);
    if (!loadConfig)
        return fail("the data directories are cut off");
    if (loadConfig->rva != 0) {
        const auto at = FileOffset(sections, loadConfig->rva);
        // The structure begins with its own size, which tells how many of its fields exist.
        const auto size = at ? in.Read<uint32_t>(*at) : std::nullopt;
        if (!size)
            return fail("the load configuration lies outside the file");
        const size_t flagsAt = image.pe32Plus ? kDependentLoadFlagsAt64 : kDependentLoadFlagsAt32;
        // The field counts only if both the structure's own size and the directory's size reach
        // past its two bytes, which for PE32 means at least 0x38. A shorter structure is accepted
        // and the flags keep their initial state.
        if (*size >= flagsAt + 2 && loadConfig->size >= flagsAt + 2) {
            image.dependentLoadFlags = in.Read<uint16_t>(*at + flagsAt);
            // Both sizes promise the field but the bytes stop before it, so the image is refused
            // and not taken as one without flags.
            if (!image.dependentLoadFlags)
                return fail("the load configuration is cut off");
        }
    }
    return image;
}
