// Build tool: writes the window icon's pixels, decoded from its PNGs, as a C++ source, so that
// the program sets its icon at start-up without reading an image file (decoding the PNGs took
// a few milliseconds of every start).
// Usage: write_icon_pixels OUTPUT.cpp PNG...
#include <QImage>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp PNG...\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Written by write_icon_pixels from the icon's PNGs; do not edit.\n"
      "#include \"desktop/IconPixels.h\"\n\n#include <iterator>\n\n",
      out);
  QString table;
  for (int i = 2; i < argc; ++i) {
    // As a pixmap holds it on every Qt platform that draws in software.
    const QImage image = QImage(QString::fromLocal8Bit(argv[i]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
      std::fprintf(stderr, "%s: not a readable image\n", argv[i]);
      return 1;
    }
    std::fprintf(out, "static const std::uint32_t kPixels%d[] = {", i - 2);
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        std::fprintf(out, "%s0x%08x,", (y * image.width() + x) % 8 == 0 ? "\n  " : " ", line[x]);
    }
    std::fputs("\n};\n", out);
    table += QStringLiteral("  {%1, %2, kPixels%3},\n")
                 .arg(image.width())
                 .arg(image.height())
                 .arg(i - 2);
  }
  std::fprintf(out,
               "\nconst TIconPixels kIconPixels[] = {\n%s};\n"
               "const int kIconPixelsCount = std::size(kIconPixels);\n",
               table.toLatin1().constData());
  return std::fclose(out) == 0 ? 0 : 1;
}
