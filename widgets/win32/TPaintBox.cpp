/*
 * Shows a picture that an OnPaint handler draws, on screen and on the clipboard. WM_PAINT and
 * CopyPicture both go through Render, which lends the handler a canvas over a memory bitmap and
 * hands the bitmap back. The window finds its object, font and description through window
 * properties, dropped at WM_NCDESTROY. Render sets the canvas pointer just for the time OnPaint
 * runs.
 */
#include "widgets/TPaintBox.h"

#include "widgets/win32/GdiCanvas.h"
#include "widgets/win32/Win32.h"

// The window class of paint boxes: each paint draws into a bitmap first, so nothing flickers.
class TPaintBox::TPaintWidget {
 public:
  static HWND Create(TPaintBox& box, TForm& parent) {
    // Drawn whole again at any new size: the picture depends on it, and only the newly
    // uncovered strip would be otherwise, leaving the old picture's pieces beside it.
    static const bool registered =
        RegisterWindowClass(kClass, Procedure, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    (void)registered;
    HWND window = CreateChild(parent, kClass, 0);
    // CreateChild has already sent messages to the window by now, WM_SETFONT among them, so the
    // procedure must cope with a box that is still null.
    SetPropW(window, kPaintBoxProperty, &box);
    return window;
  }

  // The picture in a bitmap compatible with `dc`, the caller's to delete.
  static HBITMAP Render(HWND window, TPaintBox* box, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
    // Made from `dc`, not from `memory`: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    FillRect(memory, &client, GetSysColorBrush(COLOR_WINDOW));
    if (box != nullptr) {
      auto* font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
      TGdiCanvas canvas(memory, {client.right, client.bottom}, DpiOf(window), font);
      box->canvas_ = &canvas;
      CallEvent(box->OnPaint, box);
      box->canvas_ = nullptr;
    }
    // The bitmap must leave the DC before the caller can delete it, select it elsewhere or give it
    // away.
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
  }

 private:
  static constexpr const wchar_t* kClass = L"TPaintBox";

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = static_cast<TPaintBox*>(GetPropW(window, kPaintBoxProperty));
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBITMAP bitmap = Render(window, box, dc);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(window, &paint);
        return 0;
      }
      // DefWindowProcW keeps no font, so the window remembers the handle itself for Render to ask
      // for.
      case WM_SETFONT:
        SetPropW(window, kFontProperty, reinterpret_cast<HANDLE>(wParam));
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(GetPropW(window, kFontProperty));
      // The last message a window gets: the description is freed here, since the property holds
      // the pointer that owns it.
      case WM_NCDESTROY:
        delete static_cast<std::string*>(GetPropW(window, kDescriptionProperty));
        RemovePropW(window, kDescriptionProperty);
        RemovePropW(window, kPaintBoxProperty);
        RemovePropW(window, kFontProperty);
        break;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

// The base class is not built yet when Create runs, so Create may do no more than keep the
// address.
TPaintBox::TPaintBox(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(TPaintWidget::Create(*this, parent))) {}

bool SetClipboardBitmap(HBITMAP bitmap);  // Clipboard.cpp

void TPaintBox::CopyPicture() {
  HWND window = Hwnd(*this);
  HDC dc = GetDC(window);
  HBITMAP bitmap = TPaintWidget::Render(window, this, dc);
  ReleaseDC(window, dc);
  // On success the bitmap belongs to the clipboard; a refused one is still ours to delete.
  if (!SetClipboardBitmap(bitmap)) DeleteObject(bitmap);
}

void TPaintBox::Invalidate() {
  InvalidateRect(Hwnd(*this), nullptr, FALSE);
}

// Screen readers take a custom window's name from its text.
void TPaintBox::SetAccessibleName(std::string_view name) {
  SetWindowText(Hwnd(*this), name);
}

void TPaintBox::SetAccessibleDescription(std::string_view description) {
  delete static_cast<std::string*>(GetPropW(Hwnd(*this), kDescriptionProperty));
  SetPropW(Hwnd(*this), kDescriptionProperty, new std::string(description));
}

std::string TPaintBox::AccessibleDescription() const {
  const auto* description = static_cast<std::string*>(GetPropW(Hwnd(*this), kDescriptionProperty));
  return description != nullptr ? *description : std::string();
}
