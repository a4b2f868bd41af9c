#pragma once
// ArranjoForm: lays a record form's fields out as the person at the counter reads them:
// titled frames by meaning, in the order of entry; in a frame, rows of label and field pairs,
// the first pair of every row in aligned columns, each field as wide as its mask or column
// size allows (never stretched), its buttons right beside it.
#include <QGroupBox>
#include <QList>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

namespace zorv {

class FormataCampos;
class GListV;

class MolduraCampos {
public:
    // A frame on `dono` titled `titulo` (empty: a frame without a title).
    MolduraCampos(QWidget* dono, const QString& titulo);

    QGroupBox* Caixa() const { return caixa_; }
    // The pairs after this one go on a new row.
    MolduraCampos& Linha();
    // A label and its field (with its buttons beside it) on the current row; a null label
    // leaves the label's place empty, a null field leaves the label alone (a memo's, above it). The field takes its width from its controller once the
    // form has defined it (LarguraPelaMascara).
    MolduraCampos& Campo(QWidget* rotulo, QWidget* controle, const QList<QWidget*>& botoes = {});
    // A control on the current row as it is (a check box, a button, a note).
    MolduraCampos& Controle(QWidget* controle);
    // A control over the frame's whole width on a row of its own (a memo, a grid), growing
    // with the frame when `cresce`.
    MolduraCampos& Largo(QWidget* controle, bool cresce = true);

private:
    QHBoxLayout* Resto();

    QGroupBox* caixa_;
    QGridLayout* grade_;
    int linha_ = 0;
    int pares_ = 0;
    QHBoxLayout* resto_ = nullptr;
};

// Marks a field for the width its controller allows (done by ModeloCadastro once the
// controllers are defined).
void MarcaLarguraPelaMascara(QWidget* controle);
// The field's width from its controller: a fixed mask's length, else its size, its value
// list's longest entry, or the type's usual length; in the control's own font.
void LarguraPelaMascara(FormataCampos& campo);
// Labels that take turns in one place (one shown at a time), as one widget for a pair.
QWidget* RotulosNoMesmoLugar(QWidget* dono, const QList<QWidget*>& rotulos);
// A field's button with its face: 0 the calculator (a number) or the calendar (a date), 1 the
// search ("P"), 2 the value list.
enum BotaoCampo { BotaoCampoCalculadora = 0, BotaoCampoProcura = 1, BotaoCampoLista = 2 };
QPushButton* BotaoDeCampo(QWidget* dono, const QString& nome, int indice, bool data = false);
// The tab order in this order of controls (the reading order).
void OrdemDeTabulacao(const QList<QWidget*>& controles);
// Every shown column of the grid wide enough for its whole title (LarguraDoTitulo).
void ColunasComTituloInteiro(GListV& grade);
// A memo tall enough for several lines of its font.
void AlturaDeMemo(QWidget* memo, int linhas);

} // namespace zorv
