#pragma once
#include <QPoint>
#include <QWidget>

class QLabel;

namespace zorv {

class GListVLista;

// The caption bar and column header strip of the grid: draws the titles with their sort marks,
// and lets the user pick columns, cycle a column's sort (Ctrl), resize a column by its right
// border, move a column by dragging its title, open the column menu (right button) and the
// grid menu (corner button), close the grid and drag the form by the caption bar.
class GListVCabecalho : public QWidget {
    Q_OBJECT

public:
    explicit GListVCabecalho(GListVLista* lista);

    int HeaderMouseState() const { return estado_; } // -1 idle, 1 button held on a title, 2 moving
    int DragCol() const { return dragCol_; }
    int DropCol() const { return dropCol_; }
    int ResizeCol() const { return resizeCol_; }
    bool BorderDblClick() const { return borderDblClick_; }
    // x (control pixels) of the separator marked as the drop place; -1 when none shows.
    int SeparadorDeDestino() const;
    QRect RetanguloFechar() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int CaptionPx() const;
    int AlturaPx() const;
    bool NaFaixa(int y) const; // between the caption bar and the header's bottom
    int ColunaNaBorda(int x, int y) const;
    int ColunaEm(int x, bool ultima) const;
    int DireitaUltimaVisivel() const;
    bool NoCantoDaGrade(const QPoint& p) const;
    void AvaliaCursor(const QPoint& p, Qt::KeyboardModifiers m);
    void AtualizaDestino(int x);
    void Solta();
    void EncerraArrasto();
    void PintaBotaoFechar(QPainter& p);
    void AplicaCursor(int id, Qt::CursorShape alternativo);

    GListVLista* g_;
    int estado_ = -1;
    int dragCol_ = -1;
    int dropCol_ = -1;
    int dragOffsetX_ = 0;
    int pressX_ = 0;
    int resizeCol_ = -1;
    bool borderDblClick_ = false;
    int botaoFechar_ = 0;
    QPoint mouse_{-1, -1};
    bool arrastandoForm_ = false;
    QLabel* imagemMovida_ = nullptr; // picMove
};

} // namespace zorv
