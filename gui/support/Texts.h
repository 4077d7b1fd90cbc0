#pragma once

#include "core/Texts.h"

#include <QString>

// The texts the windows show: captions, questions and messages. Each is defined here
// once, under one name, wherever it appears; the tool bars' hints stay with their
// commands. Japanese is the source language.

// The program.
inline const QString kApplicationTitle = QStringLiteral("ヘッダー画像切取補助ツール Sorakumo 6号");
inline const QString kMainCaption = QStringLiteral("ヘッダー画像切取補助ツール - Sorakumo 6号");
inline const QString kAboutVersion = QStringLiteral(" ") + QLatin1String(kReleaseName);
inline const QString kAboutAuthor = QStringLiteral("By Sorakumo with Qt %1.");
inline const QString kUnknownError = QStringLiteral("不明なエラーが発生しました");

// Windows and commands whose caption is also a hint.
inline const QString kDisplayCaption = QStringLiteral("画像表示");
inline const QString kOverviewCaption = QStringLiteral("全体表示");
inline const QString kSaveAllCaption = QStringLiteral("登録画像をすべて保存");
inline const QString kCancel = QStringLiteral("キャンセル");

// Opening a picture.
inline const QString kClearQuestion = QStringLiteral("登録した画像をクリアしますか？");
// Followed by the file name in brackets.
inline const QString kExtensionQuestion =
    QStringLiteral("読み込みファイルの拡張子は、.jpgか.bmpですが継続しますか？\r\n\r\n[");

// Cutting and saving.
inline const QString kGridQuestion = QStringLiteral("格子状に区切って画像登録をします");
// The second line of the grid count error: what the user can do about it.
inline constexpr char kGridCountHint[] = "列数と行数は 2 以上にしてください";
inline const QString kOverwriteQuestion =
    QStringLiteral("すでに同じファイル名が存在しますが保存しますか？");
inline const QString kNothingToSaveMessage = QStringLiteral("保存するバナーがありません");
inline const QString kNothingToCopyMessage = QStringLiteral("コピーするバナーがありません");

// Saving every banner: %1 done and %2 in all, then the same names' count and folder.
// Loading a picture, shown when it takes longer than a moment.
inline const QString kLoadingProgress = QStringLiteral("画像を読み込んでいます: %1");
inline const QString kSaveAllProgress = QStringLiteral("登録画像を保存しています: %1 / %2");
inline const QString kSaveAllReplaceQuestion =
    QStringLiteral("保存先に同じ名前のファイルが %1 個あります。\r\n"
                   "すべて置き換えますか？\r\n\r\n[%2]");
inline const QString kSaveAllWritten = QStringLiteral("保存したファイル: %1 / %2");
// The failed file, the reason and the written count.
inline const QString kSaveAllFailed =
    QStringLiteral("ファイルを保存できませんでした\r\n\r\n[%1]\r\n%2\r\n\r\n%3");
inline const QString kSaveAllCancelled = QStringLiteral("保存を中止しました\r\n");
inline const QString kSaveAllFolder = QStringLiteral("保存先フォルダー");
// Followed by the folder or the name in brackets.
inline const QString kSaveAllNoFolder = QStringLiteral("保存先のフォルダーがありません\r\n\r\n[");
inline const QString kSaveAllBadName = QStringLiteral("ファイル名に使えない名前です\r\n\r\n[");

// The message boxes' captions.
inline const QString kErrorCaption = QStringLiteral("エラー");
inline const QString kConfirmCaption = QStringLiteral("確認");
