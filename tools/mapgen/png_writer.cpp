/*
 * Builds a complete PNG in memory and, as a separate step, writes a byte string to disk. EncodePng
 * puts a filter byte before each pixel row, wraps the rows in a zlib stream, and passes header,
 * data and end marker to Chunk, which adds length and checksum. Pixels come from Image::Set, four
 * bytes each in R, G, B, A order.
 */
#include "tools/mapgen/png_writer.hpp"

#include <array>
#include <fstream>

namespace mapgen {

namespace {

uint32_t Crc(const std::string& data, size_t from) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < data.size(); ++i) c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.append(type, 4);
    out += body;
    // The checksum starts at the type, so the length written before start is left out.
    Put32(out, Crc(out, start));
}

}  // namespace

void Image::Set(int x, int y, uint32_t rgb, uint8_t a) {
    // Points outside the image are dropped. In an image 10 wide, x 3 and y 2 give byte (2 * 10 +
    // 3) * 4 = 92.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    rgba[i] = static_cast<uint8_t>(rgb >> 16);
    rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[i + 2] = static_cast<uint8_t>(rgb);
    rgba[i + 3] = a;
}

std::string EncodePng(const Image& img) {
    std::string raw;
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);  // no filter
        raw.append(reinterpret_cast<const char*>(&img.rgba[static_cast<size_t>(y) * img.width * 4]),
                   static_cast<size_t>(img.width) * 4);
    }
    std::string z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, so 70000 raw bytes become blocks of 65535 and
    // 4465. The pos == 0 test still gives empty input one final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    // Adler-32 covers the raw rows, not the block headers; the modulo keeps both halves within 16
    // bits.
    for (char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Put32(ihdr, static_cast<uint32_t>(img.width));
    Put32(ihdr, static_cast<uint32_t>(img.height));
    ihdr += std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return out;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also gives false, because the stream is already in a failed state when write
    // is called.
    return static_cast<bool>(f);
}

}  // namespace mapgen
