#include "StarBitmaps.h"

#include "Format.h"
#include "Utility.h"

#include <QPainter>

#include <algorithm>
#include <filesystem>

namespace {
constexpr int kColourSchemeMono = 1;
constexpr int kColourSchemeRed = 2;

// Star bitmaps are small; anything larger is not one of them.
constexpr int kMaxBitmapSide = 256;

bool LoadBitmap(const std::string& path, StarBitmap& out) {
    QImage image;
    if (!image.load(QString::fromStdString(path))) return false;
    if (image.width() <= 0 || image.height() <= 0 || image.width() > kMaxBitmapSide ||
        image.height() > kMaxBitmapSide)
        return false;
    out.Image = image.convertToFormat(QImage::Format_RGB32);
    out.Width = image.width();
    out.Height = image.height();
    return true;
}

bool g_ProgramSetLoaded = false;

CStarBitmaps& ProgramSet() {
    static CStarBitmaps set;
    return set;
}
}  // namespace

void CStarBitmaps::Load() {
    std::string own;
    GetDataFileName("Bitmaps", own);
    std::error_code error;
    if (std::filesystem::is_regular_file(own + "/star1.bmp", error)) {
        LoadFromFolder(own);
        return;
    }
    m_Bitmaps.clear();
    m_Painted.clear();
    for (int n = 1;; ++n) {
        std::string path;
        StarBitmap bitmap;
        if (!LocateDataFile(StrFormat("Bitmaps\\star%1d.bmp", n).c_str(), path) || !LoadBitmap(path, bitmap))
            break;
        m_Bitmaps.push_back(std::move(bitmap));
    }
}

void CStarBitmaps::LoadFromFolder(const std::string& folder) {
    m_Bitmaps.clear();
    m_Painted.clear();
    for (int n = 1;; ++n) {
        StarBitmap bitmap;
        if (!LoadBitmap(folder + StrFormat("/star%1d.bmp", n), bitmap)) break;
        m_Bitmaps.push_back(std::move(bitmap));
    }
}

void CStarBitmaps::GetSize(int n, int* width, int* height) const {
    if (n < 0 || n >= Count()) {
        *width = *height = 0;
        return;
    }
    *width = m_Bitmaps[static_cast<size_t>(n)].Width;
    *height = m_Bitmaps[static_cast<size_t>(n)].Height;
}

const QImage& CStarBitmaps::Painted(int n, ColourRef tint, int colourScheme) const {
    tint &= 0xFFFFFF;
    const uint64_t key =
        (static_cast<uint64_t>(n) << 32) | (static_cast<uint64_t>(colourScheme & 0xFF) << 24) | tint;
    auto it = m_Painted.find(key);
    if (it != m_Painted.end()) return it->second;

    const QImage& source = m_Bitmaps[static_cast<size_t>(n)].Image;
    QImage painted(source.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    const int tr = RedOf(tint), tg = GreenOf(tint), tb = BlueOf(tint);
    for (int i = 0; i < source.height(); ++i) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(i));
        QRgb* out = reinterpret_cast<QRgb*>(painted.scanLine(i));
        for (int j = 0; j < source.width(); ++j) {
            const int r = qRed(in[j]), g = qGreen(in[j]), b = qBlue(in[j]);
            if (r == 0 && g == 0 && b == 0) continue;
            if (colourScheme == kColourSchemeRed) {
                out[j] = qRgba(r, 0, 0, 255);
            } else if (colourScheme == kColourSchemeMono) {
                out[j] = qRgba(255 - r, 255 - g, 255 - b, 255);
            } else if (tint != 0) {
                // Drawn over what lies beneath with the pixel's value as its weight:
                // beneath + value (tint - beneath) / 255 in each channel.
                const int a = std::max({r, g, b});
                out[j] = qRgba(tr * a / 255, tg * a / 255, tb * a / 255, a);
            } else {
                out[j] = qRgba(r, g, b, 255);
            }
        }
    }
    return m_Painted.emplace(key, std::move(painted)).first->second;
}

void CStarBitmaps::Draw(QPainter& dc, int n, int x, int y, ColourRef tint, int colourScheme) const {
    if (n < 0 || n >= Count()) return;
    const StarBitmap& bitmap = m_Bitmaps[static_cast<size_t>(n)];
    dc.drawImage(x - bitmap.Width / 2, y - bitmap.Height / 2, Painted(n, tint, colourScheme));
}

const CStarBitmaps& ProgramStarBitmaps() {
    if (!g_ProgramSetLoaded) LoadProgramStarBitmaps();
    return ProgramSet();
}

void LoadProgramStarBitmaps() {
    g_ProgramSetLoaded = true;
    ProgramSet().Load();
}
