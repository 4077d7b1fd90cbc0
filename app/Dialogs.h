#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

// The program's file and colour dialogs. Each keeps its state between runs, like the
// classic dialog components, and each can be answered by a test hook instead of a
// real modal dialog: the hook receives the dialog, may change its state, and returns
// whether the user confirmed.

class TOpenPictureDialog {
public:
    QString FileName;
    bool Execute(QWidget* parent);

    using THook = std::function<bool(TOpenPictureDialog&)>;
    static void SetHook(THook hook);
};

class TSavePictureDialog {
public:
    QString FileName;
    // "JPEG イメージファイル (*.jpg)|*.jpg|ビットマップ (*.bmp)|*.bmp": entries counted from 1.
    int FilterIndex = 1;
    bool Execute(QWidget* parent);

    using THook = std::function<bool(TSavePictureDialog&)>;
    static void SetHook(THook hook);
};

class TColorDialog {
public:
    QColor Color = Qt::black;
    bool Execute(QWidget* parent);

    using THook = std::function<bool(TColorDialog&)>;
    static void SetHook(THook hook);
};
