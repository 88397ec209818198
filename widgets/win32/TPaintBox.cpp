#include "widgets/TPaintBox.h"

#include "widgets/win32/Win32.h"
#include "widgets/win32/Win32Canvas.h"

struct TPaintBoxAccess {
  static void Paint(TPaintBox& box, TCanvas& canvas) {
    box.canvas_ = &canvas;
    CallEvent(box.OnPaint, &box);
    box.canvas_ = nullptr;
  }
};

namespace {

constexpr const wchar_t* kClass = L"TPaintBox";

// Drawn into a bitmap first and copied in one piece, so that a resize does not flicker.
void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  auto* box = reinterpret_cast<TPaintBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (box != nullptr && client.right > 0 && client.bottom > 0) {
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    {
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetParent(window), WM_GETFONT, 0, 0));
      TWin32Canvas canvas(dc, client.right, client.bottom, DpiOf(window), font);
      TPaintBoxAccess::Paint(*box, canvas);
    }
    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers it all
    case WM_PAINT:
      Paint(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

const wchar_t* RegisteredClass() {
  static const bool registered = [] {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.style = CS_HREDRAW | CS_VREDRAW;  // the plots fill the box: redrawn whole on resize
    info.lpfnWndProc = Procedure;
    info.hInstance = GetModuleHandleW(nullptr);
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kClass;
    return RegisterClassExW(&info) != 0;
  }();
  (void)registered;
  return kClass;
}

}  // namespace

TPaintBox::TPaintBox(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(CreateChild(parent, RegisteredClass(), 0))) {}

void TPaintBox::Invalidate() {
  InvalidateRect(Hwnd(*this), nullptr, FALSE);
}

// A window of its own class is named by its text: name and description together.
void TPaintBox::SetAccessibleName(std::string_view name) {
  accessibleName_ = name;
  SetWindowText(Hwnd(*this), accessibleName_ + ". " + accessibleDescription_);
}

void TPaintBox::SetAccessibleDescription(std::string_view description) {
  accessibleDescription_ = description;
  SetWindowText(Hwnd(*this), accessibleName_ + ". " + accessibleDescription_);
}

std::string TPaintBox::AccessibleDescription() const {
  return accessibleDescription_;
}
