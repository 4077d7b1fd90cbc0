#pragma once

#include "export/ExportOptions.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The program's file and colour dialogs. Each keeps its state between runs, like the
// classic dialog components, and each can be answered by a test hook instead of a
// real modal dialog: the hook receives the dialog, may change its state, and returns
// whether the user confirmed. The file dialogs are objects with an InitialDir property,
// so that the settings file can keep their last folder between runs.

class TOpenPictureDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
public:
    QString FileName;
    bool Execute(QWidget* parent);

    // The dialog's filters, the first one chosen: every picture the program opens, then
    // JPEG and bitmap, each of them, the other pictures and all files.
    static QStringList NameFilters();

    // The folder the dialog opens in: that of the last name, else the one set here.
    QString InitialDir() const;
    void SetInitialDir(const QString& folder) { FInitialDir = folder; }

    using THook = std::function<bool(TOpenPictureDialog&)>;
    static void SetHook(THook hook);

private:
    QString FInitialDir;
};

class TSavePictureDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(int FilterIndex MEMBER FilterIndex)
public:
    QString FileName;
    // "JPEG イメージファイル (*.jpg)|*.jpg|ビットマップ (*.bmp)|*.bmp": entries counted from 1
    // (JPEG, BMP, PNG, WebP, AVIF).
    int FilterIndex = 1;
    // The encoder's choices, shown in the dialog's options area for the format of the
    // chosen filter or of the extension typed; their Format is not the dialog's to say
    // (ResolveSaveTarget settles it).
    TExportOptions Options;
    bool Execute(QWidget* parent);
    // How many entries the filter has.
    static int FilterCount();

    // The folder the dialog opens in: that of the last name, else the one set here.
    QString InitialDir() const;
    void SetInitialDir(const QString& folder) { FInitialDir = folder; }

    using THook = std::function<bool(TSavePictureDialog&)>;
    static void SetHook(THook hook);

private:
    QString FInitialDir;
};

class TColorDialog {
public:
    QColor Color = Qt::black;
    bool Execute(QWidget* parent);

    using THook = std::function<bool(TColorDialog&)>;
    static void SetHook(THook hook);
};
