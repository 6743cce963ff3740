// A 32-bpp picture held in memory, top row first, pixels 0xAARRGGBB. Portable: the window capture
// fills one on Windows, the writers and checks work anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::ui {

class Image {
public:
    Image() = default;
    Image(int width, int height, std::uint32_t fill = 0xFF000000u);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    std::uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t argb) { pixels_[Index(x, y)] = argb; }
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    // Screen captures come without alpha; viewers treat alpha 0 as transparent.
    void MakeOpaque();

    // Number of different colours (alpha ignored), counted up to `limit`.
    std::size_t DistinctColours(std::size_t limit = 1u << 24) const;
    // Blank: empty, or one colour only (a window that never painted, or a black capture).
    bool IsBlank() const { return DistinctColours(2) < 2; }

    // Uncompressed 32-bpp bottom-up BMP (BITMAPFILEHEADER + BITMAPINFOHEADER).
    std::vector<std::uint8_t> EncodeBmp() const;
    // 8-bit RGBA PNG with stored (uncompressed) deflate blocks.
    std::vector<std::uint8_t> EncodePng() const;

    // Writes BMP or PNG by the file name's extension (".png", anything else BMP). False on I/O error.
    bool Save(const std::string& path) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace qel::ui
