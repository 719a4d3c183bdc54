// A picture control: its picture drawn from the top-left corner at its own size (or
// stretched to the control when scaled contents are on), and drawn unchanged while the
// window is disabled, where a plain QLabel would grey it out (the modal boxes disable the
// other windows, which stay in view as they are).
#pragma once

#include <QLabel>

class ImagineFixa : public QLabel {
    Q_OBJECT
public:
    explicit ImagineFixa(QWidget* parinte = nullptr);
    ImagineFixa(const QPixmap& imagine, QWidget* parinte);

protected:
    void paintEvent(QPaintEvent* e) override;
};
