// What Windows reads from integral.exe without running it: the icon in every drawn size, the
// version information Explorer shows, and the manifest that decides dpi scaling and the look
// of the controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Maps the built program as data, so none of its code runs, and shares that one mapping among the
// tests. Icon and manifest are taken from it by resource id; the version test reads the file by
// its path instead.
class ProgramFile : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryExW(kProgram, nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "cannot open " << INTEGRAL_EXE;
  }
  static void TearDownTestSuite() { FreeLibrary(module_); }

  // The leading L"" makes the joined literal wide, so INTEGRAL_EXE must be a plain narrow string
  // literal.
  static constexpr wchar_t kProgram[] = L"" INTEGRAL_EXE;
  static inline HMODULE module_ = nullptr;
};

// Returns null for a resource that does not exist and then leaves size untouched. The pointer
// leads into the mapped module: it needs no freeing and is dead after TearDownTestSuite.
const void* Resource(HMODULE module, int id, LPCWSTR type, DWORD* size) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return nullptr;
  *size = SizeofResource(module, found);
  return LockResource(LoadResource(module, found));
}

TEST_F(ProgramFile, IconInEveryDrawnSize) {
  DWORD groupSize = 0;
  const void* group = Resource(module_, 1, MAKEINTRESOURCEW(14), &groupSize);  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon with the lowest id";
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    // The image Windows picks for this size; without one of its own it would pick another
    // and scale it.
    const int id = LookupIconIdFromDirectoryEx(static_cast<PBYTE>(const_cast<void*>(group)), TRUE,
                                               size, size, LR_DEFAULTCOLOR);
    DWORD imageSize = 0;
    const void* image = Resource(module_, id, MAKEINTRESOURCEW(3), &imageSize);  // RT_ICON
    ASSERT_NE(image, nullptr);
    // With 0 for width and height and no LR_DEFAULTSIZE the icon keeps the stored image's own
    // size. Asking for `size` here would scale another image to fit and hide its absence.
    HICON icon = CreateIconFromResourceEx(static_cast<PBYTE>(const_cast<void*>(image)), imageSize,
                                          TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << "Windows cannot read the image";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
    // GetIconInfo makes both bitmaps for the caller; DestroyIcon does not release them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST_F(ProgramFile, VersionInformationInRussian) {
  const DWORD size = GetFileVersionInfoSizeW(kProgram, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(kProgram, 0, size, data.data()));
  // Looks under language 0419, Russian, and code page 04B0, that is 1200, Unicode. VerQueryValueW
  // points into data, so the text is copied out; a missing name gives a readable mismatch instead
  // of a null pointer.
  auto value = [&](const wchar_t* name) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
      return std::wstring(L"(missing)");
    return std::wstring(text);
  };
  EXPECT_EQ(value(L"FileDescription"),
            L"\u0412\u044b\u0447\u0438\u0441\u043b\u0435\u043d\u0438\u0435 "
            L"\u0438\u043d\u0442\u0435\u0433\u0440\u0430\u043b\u0430");
  EXPECT_EQ(value(L"OriginalFilename"), L"integral.exe");
  EXPECT_EQ(value(L"FileVersion"), L"" INTEGRAL_VERSION);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(ProgramFile, ManifestAsksForPerMonitorDpiAndVisualStyles) {
  DWORD size = 0;
  const void* bytes = Resource(module_, 1, MAKEINTRESOURCEW(24), &size);  // RT_MANIFEST
  ASSERT_NE(bytes, nullptr) << "no application manifest";
  // The size bounds the view, as no terminating zero is promised. The search is literal: other
  // quotes or spacing in the manifest fail it even where the XML means the same.
  const std::string_view manifest(static_cast<const char*>(bytes), size);
  for (std::string_view needed :
       {"<dpiAwareness "
        "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2",
        ">true/pm</dpiAware>", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "level=\"asInvoker\""})
    EXPECT_NE(manifest.find(needed), std::string_view::npos) << needed;
}

}  // namespace
