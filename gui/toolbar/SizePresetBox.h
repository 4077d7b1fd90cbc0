#pragma once

#include "core/SizePresets.h"

#include <QComboBox>
#include <span>

// The drop-down beside the banner size boxes: the built-in sizes, then the user's saved
// sizes, each as "name (W × H)", then the commands to save the current size under a name
// and to remove a saved one. It shows the entry chosen or else the first of the current
// size, or a neutral entry; only a choice of the user's emits a signal.
class TSizePresetBox : public QComboBox {
    Q_OBJECT
public:
    explicit TSizePresetBox(QWidget* parent = nullptr);

    // Lists these saved sizes after the built-in ones.
    void SetSavedSizes(std::span<const TSizePreset> saved);
    // Shows the entry of this size, or the neutral entry when none has it.
    void ShowSize(int Width, int Height);

    // "name (W × H)", the name translated for a built-in size.
    static QString EntryText(const QString& name, int Width, int Height);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    void SizeChosen(int Width, int Height);
    void SaveRequested();
    void RemoveRequested();

private:
    enum class TEntry { Neutral, Size, Save, Remove };
    void AddSize(const QString& name, TBannerSize size);
    void Chosen(int index);

    int FWidth = 0;
    int FHeight = 0;
};
