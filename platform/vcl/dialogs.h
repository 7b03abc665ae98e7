// File and font dialogs. Execute shows the dialog modally and returns true
// when the user accepted it.
#pragma once

#include "platform/vcl/system.h"

using TOpenOptions = unsigned;
constexpr TOpenOptions ofOverwritePrompt = 0x01;
constexpr TOpenOptions ofHideReadOnly = 0x02;  // there is no read-only box to hide
constexpr TOpenOptions ofPathMustExist = 0x04;
constexpr TOpenOptions ofFileMustExist = 0x08;
constexpr TOpenOptions ofNoChangeDir = 0x10;
constexpr TOpenOptions ofEnableSizing = 0x20;  // the dialog is always resizable

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view Value) { title_ = Value; }
  // Appended, after a dot, to a chosen name without an extension; by an
  // open dialog only when no file has the name as chosen.
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string_view Value) { defaultExt_ = Value; }
  // A path of the file system (UTF-8 bytes here), ready to open; not a
  // Windows-1252 text.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string_view Value) { fileName_ = Value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }

  // On acceptance FileName holds the chosen path and, unless
  // ofNoChangeDir, its folder becomes the current directory.
  bool Execute();

 protected:
  TOpenDialog(TComponent* AOwner, bool save) : TComponent(AOwner), save_(save) {}

 private:
  bool TakesDefaultExt(const std::string& path) const;
  std::string Refusal(const std::string& path) const;

  bool save_ = false;
  std::string title_, defaultExt_, fileName_;
  TOpenOptions options_ = 0;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner, true) {}
};

class TFontDialog : public TComponent {
 public:
  explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& Value) { font_ = Value; }
  bool Execute();

 private:
  TFont font_;
};
