// Level 2: Pemka's resources (src/resources/pemka.rc), as Windows loads them. This test program
// links the same resources as Pemka.exe, so they are looked up in its own module.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/app.h"
#include "resources/resource_ids.h"

// The .rc file's ids and the C++ constants are one list.
static_assert(PEMKA_IDS_PRODUCT_NAME == pemka::kIdsProductName);
static_assert(PEMKA_IDS_MAIL_ADDRESS == pemka::kIdsMailAddress);
static_assert(PEMKA_IDS_WEB_ADDRESS == pemka::kIdsWebAddress);
static_assert(PEMKA_IDC_PICK == pemka::kIdcPick);
static_assert(PEMKA_IDC_PROHIBITED == pemka::kIdcProhibited);
static_assert(PEMKA_IDC_HAND == pemka::kIdcHand);
static_assert(PEMKA_IDI_PROGRAM == pemka::kIdiProgram);
static_assert(PEMKA_IDB_DRAG_BACKDROP == pemka::kIdbDragBackdrop);
static_assert(PEMKA_IDB_BANNER == pemka::kIdbBanner);

namespace {

HINSTANCE Self() { return GetModuleHandleW(nullptr); }

std::wstring LoadResourceString(int id) {
  wchar_t buffer[512] = {};
  int length = LoadStringW(Self(), id, buffer, 512);
  return std::wstring(buffer, length > 0 ? length : 0);
}

// The raw bytes of a resource of this module, empty when there is none.
std::string_view RawResource(const wchar_t* name, const wchar_t* type) {
  HRSRC info = FindResourceW(Self(), name, type);
  if (!info) return {};
  HGLOBAL handle = LoadResource(Self(), info);
  if (!handle) return {};
  return {static_cast<const char*>(LockResource(handle)), SizeofResource(Self(), info)};
}

// The size of a bitmap, and its colour or mask at one point (GetPixel through a memory DC).
struct BitmapLook {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPixel = 0;
};

BitmapLook LookAt(HBITMAP bitmap) {
  BITMAP info = {};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {};
  return {info.bmWidth, info.bmHeight, info.bmBitsPixel};
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

// GetIconInfo's result, its bitmaps deleted with it.
struct IconInfo {
  ICONINFO info = {};
  bool ok = false;
  explicit IconInfo(HICON icon) { ok = icon && GetIconInfo(icon, &info); }
  ~IconInfo() {
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  IconInfo(const IconInfo&) = delete;
  IconInfo& operator=(const IconInfo&) = delete;
  // An AND mask bit: true where the screen shows through.
  bool Transparent(int x, int y) const { return PixelOf(info.hbmMask, x, y) != RGB(0, 0, 0); }
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// ----------------------------------------------------------------------------------------------
// A VS_VERSIONINFO tree: each block is wLength, wValueLength, wType, a key, padding to 32 bits,
// the value (wValueLength bytes, or characters when wType is 1), padding, then child blocks.
struct VersionBlock {
  std::wstring key;
  std::string_view value;  // raw bytes of the value
  bool text = false;
  std::vector<VersionBlock> children;

  const VersionBlock* Child(std::wstring_view name) const {
    for (const VersionBlock& child : children) {
      if (child.key == name) return &child;
    }
    return nullptr;
  }
  std::wstring Text() const {
    std::wstring result(value.size() / sizeof(wchar_t), L'\0');
    std::memcpy(result.data(), value.data(), result.size() * sizeof(wchar_t));
    while (!result.empty() && result.back() == L'\0') result.pop_back();
    return result;
  }
};

std::uint16_t Word(std::string_view data, size_t at) {
  std::uint16_t value;
  std::memcpy(&value, data.data() + at, sizeof value);
  return value;
}

size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Parses the block at `at` of `data` (offsets from the resource's start, which is aligned).
std::optional<VersionBlock> ParseVersionBlock(std::string_view data, size_t at) {
  if (at + 6 > data.size()) return std::nullopt;
  size_t length = Word(data, at);
  size_t valueLength = Word(data, at + 2);
  std::uint16_t type = Word(data, at + 4);
  size_t end = at + length;
  if (length < 6 || end > data.size()) return std::nullopt;
  VersionBlock block;
  block.text = type == 1;
  size_t pos = at + 6;
  while (true) {
    if (pos + 2 > end) return std::nullopt;
    wchar_t c = static_cast<wchar_t>(Word(data, pos));
    pos += 2;
    if (c == L'\0') break;
    block.key.push_back(c);
  }
  pos = Align4(pos);
  size_t valueBytes = block.text ? valueLength * sizeof(wchar_t) : valueLength;
  if (pos + valueBytes > end) return std::nullopt;
  block.value = data.substr(pos, valueBytes);
  pos = Align4(pos + valueBytes);
  while (pos < end) {
    std::optional<VersionBlock> child = ParseVersionBlock(data, pos);
    if (!child) return std::nullopt;
    pos = Align4(pos + Word(data, pos));
    block.children.push_back(std::move(*child));
  }
  return block;
}

}  // namespace

// ----------------------------------------------------------------------------------------------
TEST(ResourcesTest, StringTableHasTheProductNameAndTheAddresses) {
  EXPECT_EQ(LoadResourceString(pemka::kIdsProductName), L"Pemka");
  std::wstring mail = LoadResourceString(pemka::kIdsMailAddress);
  std::wstring web = LoadResourceString(pemka::kIdsWebAddress);
  EXPECT_FALSE(mail.empty());
  EXPECT_NE(mail.find(L'@'), std::wstring::npos) << "mail address: " << mail.size();
  EXPECT_FALSE(web.empty());
  EXPECT_EQ(web.rfind(L"https://", 0), 0u);
}

struct CursorCase {
  int id;
  int hotX;
  int hotY;
  bool colour;
};

TEST(ResourcesTest, CursorsLoadAt32PixelsWithTheirHotSpots) {
  for (CursorCase c :
       {CursorCase{pemka::kIdcPick, 8, 6, true}, CursorCase{pemka::kIdcProhibited, 8, 6, true},
        CursorCase{pemka::kIdcHand, 12, 5, false}}) {
    SCOPED_TRACE("cursor " + std::to_string(c.id));
    auto cursor = static_cast<HCURSOR>(
        LoadImageW(Self(), MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, 32, 32, LR_DEFAULTCOLOR));
    ASSERT_NE(cursor, nullptr);
    {
      IconInfo info(cursor);
      ASSERT_TRUE(info.ok);
      EXPECT_FALSE(info.info.fIcon);
      EXPECT_EQ(info.info.xHotspot, static_cast<DWORD>(c.hotX));
      EXPECT_EQ(info.info.yHotspot, static_cast<DWORD>(c.hotY));
      BitmapLook mask = LookAt(info.info.hbmMask);
      EXPECT_EQ(mask.width, 32);
      if (c.colour) {
        ASSERT_NE(info.info.hbmColor, nullptr);
        BitmapLook colour = LookAt(info.info.hbmColor);
        EXPECT_EQ(colour.width, 32);
        EXPECT_EQ(colour.height, 32);
        EXPECT_EQ(mask.height, 32);
      } else {
        // Black and white: the AND mask above the XOR bits, one bitmap twice as high.
        EXPECT_EQ(info.info.hbmColor, nullptr);
        EXPECT_EQ(mask.height, 64);
      }
      // A cursor, not a square: corners show the screen, the fingertip does not.
      EXPECT_TRUE(info.Transparent(0, 31));
      EXPECT_TRUE(info.Transparent(31, 0));
      EXPECT_TRUE(info.Transparent(31, 31));
      EXPECT_FALSE(info.Transparent(c.hotX, c.hotY));
      if (c.colour) {
        EXPECT_EQ(PixelOf(info.info.hbmColor, c.hotX, c.hotY), kBlack);
        // Transparent pixels are black in the colour bits, so the screen shows unchanged.
        EXPECT_EQ(PixelOf(info.info.hbmColor, 31, 0), kBlack);
      }
    }
    DestroyCursor(cursor);
  }
}

TEST(ResourcesTest, ProhibitedCursorCarriesARedSignAtItsLowerRight) {
  auto pick = static_cast<HCURSOR>(
      LoadImageW(Self(), MAKEINTRESOURCEW(pemka::kIdcPick), IMAGE_CURSOR, 32, 32, 0));
  auto prohibited = static_cast<HCURSOR>(
      LoadImageW(Self(), MAKEINTRESOURCEW(pemka::kIdcProhibited), IMAGE_CURSOR, 32, 32, 0));
  ASSERT_NE(pick, nullptr);
  ASSERT_NE(prohibited, nullptr);
  {
    IconInfo a(pick);
    IconInfo b(prohibited);
    ASSERT_TRUE(a.ok && b.ok);
    // Bottom of the ring and the middle of the bar.
    EXPECT_TRUE(a.Transparent(24, 30));
    EXPECT_FALSE(b.Transparent(24, 30));
    EXPECT_EQ(PixelOf(b.info.hbmColor, 24, 30), kRed);
    EXPECT_EQ(PixelOf(b.info.hbmColor, 24, 24), kRed);
    // The glyph itself is the same: the finger and the dotted outline.
    for (POINT p : {POINT{8, 6}, POINT{10, 8}, POINT{1, 1}, POINT{2, 1}, POINT{3, 13}}) {
      EXPECT_EQ(PixelOf(a.info.hbmColor, p.x, p.y), PixelOf(b.info.hbmColor, p.x, p.y));
      EXPECT_EQ(a.Transparent(p.x, p.y), b.Transparent(p.x, p.y));
    }
    EXPECT_EQ(PixelOf(a.info.hbmColor, 1, 1), kBlack);
    EXPECT_EQ(PixelOf(a.info.hbmColor, 2, 1), kWhite);
  }
  DestroyCursor(pick);
  DestroyCursor(prohibited);
}

TEST(ResourcesTest, ProgramIconLoadsAt16And32And48Pixels) {
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE("icon " + std::to_string(size));
    auto icon = static_cast<HICON>(
        LoadImageW(Self(), MAKEINTRESOURCEW(pemka::kIdiProgram), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    {
      IconInfo info(icon);
      ASSERT_TRUE(info.ok);
      EXPECT_TRUE(info.info.fIcon);
      ASSERT_NE(info.info.hbmColor, nullptr);
      BitmapLook colour = LookAt(info.info.hbmColor);
      EXPECT_EQ(colour.width, size);
      EXPECT_EQ(colour.height, size);
      EXPECT_TRUE(info.Transparent(0, 0));
      // The drawing of that size, not another one scaled: the title bar's highlight.
      int x = size == 16 ? 1 : size == 32 ? 2 : 3;
      int y = size == 16 ? 2 : size == 32 ? 3 : 4;
      EXPECT_FALSE(info.Transparent(x, y));
      EXPECT_EQ(PixelOf(info.info.hbmColor, x, y), RGB(0x6F, 0xA0, 0xDC));
    }
    DestroyIcon(icon);
  }
  HICON shared = LoadIconW(Self(), MAKEINTRESOURCEW(pemka::kIdiProgram));
  EXPECT_NE(shared, nullptr);
}

struct BitmapCase {
  int id;
  LONG width;
  LONG height;
  std::vector<std::pair<POINT, COLORREF>> pixels;
};

TEST(ResourcesTest, BitmapsLoadAtTheirSizesWithTheirDrawings) {
  const BitmapCase cases[] = {
      // The drag backdrop: light background at the corners, the window's white client area
      // in the middle.
      {pemka::kIdbDragBackdrop,
       64,
       64,
       {{{0, 0}, RGB(0xE6, 0xEC, 0xF4)}, {{63, 63}, RGB(0xE6, 0xEC, 0xF4)}, {{32, 32}, kWhite}}},
      // The about banner: blue at the top, the dark stripe at the bottom, the little window's
      // red close box and the first letter's white corner.
      {pemka::kIdbBanner,
       100,
       40,
       {{{0, 0}, RGB(0x2F, 0x6D, 0xB5)},
        {{99, 0}, RGB(0x2F, 0x6D, 0xB5)},
        {{99, 39}, RGB(0x20, 0x3A, 0x5C)},
        {{27, 10}, RGB(0xD0, 0x40, 0x40)},
        {{36, 10}, kWhite}}},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE("bitmap " + std::to_string(c.id));
    auto bitmap =
        static_cast<HBITMAP>(LoadImageW(Self(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(bitmap, nullptr);
    BitmapLook look = LookAt(bitmap);
    EXPECT_EQ(look.width, c.width);
    EXPECT_EQ(look.height, c.height);
    for (const auto& [at, colour] : c.pixels) {
      EXPECT_EQ(PixelOf(bitmap, at.x, at.y), colour) << "at " << at.x << ", " << at.y;
    }
    DeleteObject(bitmap);
  }
}

TEST(ResourcesTest, VersionResourceCarriesTheProgramsVersion) {
  std::string_view data = RawResource(MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  ASSERT_FALSE(data.empty());
  std::optional<VersionBlock> root = ParseVersionBlock(data, 0);
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->key, L"VS_VERSION_INFO");
  ASSERT_EQ(root->value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root->value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(HIWORD(fixed.dwFileVersionMS), pemka::kProgramVersion.major);
  EXPECT_EQ(LOWORD(fixed.dwFileVersionMS), pemka::kProgramVersion.minor);
  EXPECT_EQ(HIWORD(fixed.dwFileVersionLS), pemka::kProgramVersion.revision);
  EXPECT_EQ(LOWORD(fixed.dwFileVersionLS), 0);
  EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
  EXPECT_EQ(fixed.dwProductVersionLS, fixed.dwFileVersionLS);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

  const VersionBlock* strings = root->Child(L"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  const VersionBlock* japanese = strings->Child(L"041104B0");
  ASSERT_NE(japanese, nullptr);
  auto text = [&](std::wstring_view name) {
    const VersionBlock* value = japanese->Child(name);
    return value ? value->Text() : L"(missing)";
  };
  // The text the title and the about dialog show.
  EXPECT_EQ(text(L"FileVersion"), L"" PEMKA_VERSION_TEXT);
  EXPECT_EQ(text(L"ProductVersion"), L"" PEMKA_VERSION_TEXT);
  EXPECT_EQ(text(L"ProductName"), L"Pemka");
  EXPECT_EQ(text(L"OriginalFilename"), L"Pemka.exe");
  EXPECT_EQ(text(L"InternalName"), L"Pemka");
  // UTF-8 in the .rc became UTF-16: Japanese and the copyright sign came through.
  EXPECT_NE(text(L"FileDescription").find(L"ウィンドウ"), std::wstring::npos);
  EXPECT_NE(text(L"LegalCopyright").find(L"\u00A9"), std::wstring::npos);

  const VersionBlock* var = root->Child(L"VarFileInfo");
  ASSERT_NE(var, nullptr);
  const VersionBlock* translation = var->Child(L"Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  EXPECT_EQ(Word(translation->value, 0), 0x0411);
  EXPECT_EQ(Word(translation->value, 2), 1200);
}

TEST(ResourcesTest, ManifestAsksForCommonControls6PerMonitorV2AndAsInvoker) {
  std::string_view manifest =
      RawResource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  std::string text(manifest);
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(text.find("<dpiAwareness"), std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
  EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
  EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
  // Windows 10 and 11.
  EXPECT_NE(text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

TEST(ResourcesTest, ManifestTakesEffectCommonControls6) {
  // The process runs with the manifest's activation context: comctl32.dll is redirected to
  // version 6 of the common controls, in the side-by-side store. (Wine's comctl32 reports 5.81
  // from DllGetVersion in both versions, so the redirection is what is checked.)
  ACTCTX_SECTION_KEYED_DATA redirection = {};
  redirection.cbSize = sizeof redirection;
  EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                       L"comctl32.dll", &redirection));
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(comctl, path, MAX_PATH);
  std::wstring lower(path);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(lower.find(L"microsoft.windows.common-controls"), std::wstring::npos)
      << "comctl32.dll came from elsewhere";
  FreeLibrary(comctl);
}
