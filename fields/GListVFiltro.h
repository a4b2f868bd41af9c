#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <vector>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zorv {

class FormataCampos;
class GErro;
class GListV;

// What one column's filter box asks of the rows.
struct CondicaoFiltro {
    QString Operando;         // the column as the statement names it
    int Tipo = 0;             // grid column type
    bool ComboTable = false;  // a lookup into another table, not joined in
    bool Relacao = false;     // a lookup joined into the grid's query
    QString Texto;            // as the box shows it
    QVariant Valor;           // as the box's field controller reads it
    QString Mascara;          // the box's mask (a date column chooses its format by it)
};

// The filter bar: one field controller per column bound to its box, the 500 ms timer that
// applies what was typed, the keys of the boxes, and the conditions the boxes add to the
// grid's query. Every value reaches the statement through the program's literal functions.
class GListVFiltro : public QObject {
    Q_OBJECT
public:
    explicit GListVFiltro(GListV& grade);
    ~GListVFiltro() override;

    bool FilterCurrent = false;
    bool FilterFocused = false;

    // The condition of one box ("" when the box asks nothing): Jet-flavoured SQL that the
    // dialect of the database renders.
    static QString Condicao(const CondicaoFiltro& c);
    // The Format pattern a date filter compares with, by the box's mask.
    static QString FormatoData(const QString& mascara);

    // The column as the statement names it: a joined lookup by its joined field.
    QString NomeOperando(int coluna) const;
    // Every box's condition joined with " AND ".
    QString MontaCondicoes() const;
    bool AlgumTexto() const;

    // Column i's controller (made when the column is added) and its settings.
    void CriaCampo(int coluna);
    void PreparaColuna(int coluna);
    FormataCampos* Campo(int coluna) const;
    QString Texto(int coluna) const;
    void DefineTexto(int coluna, const QString& texto);

    // What the view hands over and reports.
    void Prepara(int coluna, QLineEdit* caixa, QToolButton* botao);
    bool Tecla(int coluna, int vk, int shift);
    bool Caractere(int coluna, int codigo);
    void Foco(int coluna, bool ganhou);

    void Limpa();
    void LigaTimer();
    void ParaTimer() { timer_.stop(); }
    bool TimerAtivo() const { return timer_.isActive(); }
    // What the timer does when it fires.
    void DisparaTimer();
    void Finaliza();

private:
    void Mudou(int coluna);
    // A requery from the bar refused: said once, the keyboard back in the box it came from.
    void Recusado(const GErro& erro, QWidget* caixa);

    GListV& g_;
    std::vector<std::unique_ptr<FormataCampos>> campos_;
    std::vector<QPointer<QLineEdit>> caixas_;
    std::vector<QPointer<QToolButton>> botoes_;
    QTimer timer_;
};

} // namespace zorv
