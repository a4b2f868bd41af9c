#pragma once
#include <QMap>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zorv {

class FonteGrade;
class GListVLista;

// The side bar: row marks (current, picked, under edit, insert row), the cell in front of the
// filter bar; picking rows (Shift for a range, Ctrl to add) and dragging the row height.
class GListVBarraLateral : public QWidget {
    Q_OBJECT

public:
    explicit GListVBarraLateral(GListVLista* lista);
    int ResizeRow() const { return resizeRow_; }
    int AlturaFiltroPx() const;
    // Top of a row's cell in the bar's coordinates.
    int TopoLinha(int linha) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void PintaCelula(QPainter& p, int linha);
    int LimiteGuia(int y) const;

    GListVLista* g_;
    int resizeRow_ = -1;
    bool pressionouFiltro_ = false;
};

// The filter bar under the header: one text box and one button per column, placed under their
// columns; the data side binds its field controllers to them.
class GListVBarraFiltro : public QWidget {
    Q_OBJECT

public:
    explicit GListVBarraFiltro(GListVLista* lista);
    void Ajusta(int colunas);            // makes the boxes of columns 1 .. colunas
    QLineEdit* Caixa(int coluna);        // txtFilter(coluna), made when missing
    QToolButton* Botao(int coluna);      // botFilter(coluna)
    int ColunaDaCaixa(QWidget* w) const; // 0 when w is no filter box
    void Posiciona();                    // lays the boxes out under their columns
    static constexpr int kLarguraBotao = 15;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    GListVLista* g_;
    QMap<int, QLineEdit*> caixas_;
    QMap<int, QToolButton*> botoes_;
    QMap<int, FonteGrade*> preparadas_; // the data side each box was handed to
};

// The aggregate bars (sum, max, min, avg) and the status bar with the record count, the picked
// rows and the top box; pressing on it drags the form.
class GListVBarraStatus : public QWidget {
    Q_OBJECT

public:
    explicit GListVBarraStatus(GListVLista* lista);
    QLineEdit* CaixaTop() const { return txtTop_; }
    void Posiciona();
    void Pisca() { alterna_ = !alterna_; }
    // The record text as drawn ("12/1.500", "?/3", "?/" for none).
    QString TextoRegistros() const;
    int ImagemStatus() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    GListVLista* g_;
    QWidget* picTop_ = nullptr;
    QLineEdit* txtTop_ = nullptr;
    bool alterna_ = false;
    bool arrastando_ = false;
};

} // namespace zorv
