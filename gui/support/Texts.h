#pragma once

#include "core/Texts.h"
#include "i18n/Text.h"

// The texts the windows show: captions, questions and messages. Each is defined here
// once, under one name, wherever it appears; the tool bars' hints stay with their
// commands. Japanese is the source language; each text is translated where it is used
// (context "Texts" of the catalogue).

// The program.
inline constexpr TText kApplicationTitle{
    "Texts", QT_TRANSLATE_NOOP("Texts", "ヘッダー画像切取補助ツール Sorakumo 6号")};
inline constexpr TText kMainCaption{
    "Texts", QT_TRANSLATE_NOOP("Texts", "ヘッダー画像切取補助ツール - Sorakumo 6号")};
// The about box: the title, the release and Qt's major version.
inline constexpr TText kAboutText{
    "Texts", QT_TRANSLATE_NOOP("Texts", "%1 %2\r\n　　　　　　By Sorakumo with Qt %3.")};
inline constexpr TText kUnknownError{"Texts",
                                     QT_TRANSLATE_NOOP("Texts", "不明なエラーが発生しました")};

// Windows and commands whose caption is also a hint.
inline constexpr TText kDisplayCaption{"Texts", QT_TRANSLATE_NOOP("Texts", "画像表示")};
inline constexpr TText kOverviewCaption{"Texts", QT_TRANSLATE_NOOP("Texts", "全体表示")};
inline constexpr TText kSaveAllCaption{"Texts", QT_TRANSLATE_NOOP("Texts", "登録画像をすべて保存")};
inline constexpr TText kCancel{"Texts", QT_TRANSLATE_NOOP("Texts", "キャンセル")};

// Opening a picture.
inline constexpr TText kClearQuestion{"Texts",
                                      QT_TRANSLATE_NOOP("Texts", "登録した画像をクリアしますか？")};
// Followed by the file name in brackets.
inline constexpr TText kExtensionQuestion{
    "Texts", QT_TRANSLATE_NOOP(
                 "Texts", "読み込みファイルの拡張子は、.jpgか.bmpですが継続しますか？\r\n\r\n[")};

// Cutting and saving.
inline constexpr TText kGridQuestion{
    "Texts", QT_TRANSLATE_NOOP("Texts", "格子状に区切って画像登録をします")};
inline constexpr TText kOverwriteQuestion{
    "Texts", QT_TRANSLATE_NOOP("Texts", "すでに同じファイル名が存在しますが保存しますか？")};
inline constexpr TText kNothingToSaveMessage{
    "Texts", QT_TRANSLATE_NOOP("Texts", "保存するバナーがありません")};
inline constexpr TText kNothingToCopyMessage{
    "Texts", QT_TRANSLATE_NOOP("Texts", "コピーするバナーがありません")};

// Saving every banner: %1 done and %2 in all, then the same names' count and folder.
// Loading a picture, shown when it takes longer than a moment.
inline constexpr TText kLoadingProgress{"Texts",
                                        QT_TRANSLATE_NOOP("Texts", "画像を読み込んでいます: %1")};
inline constexpr TText kSaveAllProgress{
    "Texts", QT_TRANSLATE_NOOP("Texts", "登録画像を保存しています: %1 / %2")};
inline constexpr TText kSaveAllReplaceQuestion{
    "Texts", QT_TRANSLATE_NOOP("Texts", "保存先に同じ名前のファイルが %1 個あります。\r\n"
                                        "すべて置き換えますか？\r\n\r\n[%2]")};
inline constexpr TText kSaveAllWritten{"Texts",
                                       QT_TRANSLATE_NOOP("Texts", "保存したファイル: %1 / %2")};
// The failed file, the reason and the written count.
inline constexpr TText kSaveAllFailed{
    "Texts",
    QT_TRANSLATE_NOOP("Texts", "ファイルを保存できませんでした\r\n\r\n[%1]\r\n%2\r\n\r\n%3")};
inline constexpr TText kSaveAllCancelled{"Texts",
                                         QT_TRANSLATE_NOOP("Texts", "保存を中止しました\r\n")};
inline constexpr TText kSaveAllFolder{"Texts", QT_TRANSLATE_NOOP("Texts", "保存先フォルダー")};
// Followed by the folder or the name in brackets.
inline constexpr TText kSaveAllNoFolder{
    "Texts", QT_TRANSLATE_NOOP("Texts", "保存先のフォルダーがありません\r\n\r\n[")};
inline constexpr TText kSaveAllBadName{
    "Texts", QT_TRANSLATE_NOOP("Texts", "ファイル名に使えない名前です\r\n\r\n[")};

// The message boxes' captions.
inline constexpr TText kErrorCaption{"Texts", QT_TRANSLATE_NOOP("Texts", "エラー")};
inline constexpr TText kConfirmCaption{"Texts", QT_TRANSLATE_NOOP("Texts", "確認")};
