#pragma once

// The Qt widgets behind the layer's objects, for the Qt backend and its tests.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>

#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"
#include "widgets/TRadioGroup.h"

// On a window that belongs to another (TForm(owner)): that window's widget. Such a window shows
// state and takes input while a background work goes on.
inline constexpr const char* kOwnerProperty = "widgets.owner";

// A QWidget travels through the toolkit-free headers as an opaque handle.
inline TNativeHandle* ToHandle(QWidget* widget) {
  return reinterpret_cast<TNativeHandle*>(widget);
}
inline QWidget* ToWidget(TNativeHandle* handle) {
  return reinterpret_cast<QWidget*>(handle);
}

inline QWidget* QtWidget(const TControl& control) {
  return ToWidget(control.Handle());
}
inline QWidget* QtWidget(const TForm& form) {
  return ToWidget(form.Handle());
}
inline QLineEdit* QtWidget(const TEdit& edit) {
  return static_cast<QLineEdit*>(ToWidget(edit.Handle()));
}
inline QPushButton* QtWidget(const TButton& button) {
  return static_cast<QPushButton*>(ToWidget(button.Handle()));
}
inline QLabel* QtWidget(const TLabel& label) {
  return static_cast<QLabel*>(ToWidget(label.Handle()));
}
inline QTableWidget* QtWidget(const TListView& view) {
  return static_cast<QTableWidget*>(ToWidget(view.Handle()));
}
inline QGroupBox* QtWidget(const TRadioGroup& group) {
  return static_cast<QGroupBox*>(ToWidget(group.Handle()));
}
inline QRadioButton* QtItemButton(const TRadioGroup& group, int index) {
  return static_cast<QRadioButton*>(ToWidget(group.ItemHandle(index)));
}
