// Dragging a borderless window by its caption label. Installed as an event filter on the
// label: a press (any button) records the grab point in twips, every move reads the cursor
// into PozitieCursor(), and while dragging the window moves so that the grab point stays
// under the pointer; a release ends the drag. The pointer's screen position is the one the
// move event reports (what QCursor::pos() gives at that moment). Positions are twips,
// 15 to a pixel. The helper is owned by the label.
#pragma once

#include <QObject>
#include <cstdint>
#include <QPoint>

class QLabel;
class QWidget;

class TragereCaption : public QObject {
    Q_OBJECT
public:
    TragereCaption(QLabel* eticheta, QWidget* fereastra);

    bool Trage() const { return tragere_ == -1; }
    // The cursor's screen position (pixels) at the last move over the label.
    QPoint PozitieCursor() const { return pozitieCursor_; }

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override;

private:
    void MutaFereastra();

    QLabel* eticheta_;
    QWidget* fereastra_;
    std::int16_t tragere_ = 0;
    std::int16_t tragereX_ = 0;
    std::int16_t tragereY_ = 0;
    QPoint pozitieCursor_;
};
