#pragma once
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zorv {

class FormataCampos;
class GBotao;

// The situation lists of the financial reports' filters ("TODOS": any situation).
extern const QString kSituacoesPagar;
extern const QString kSituacoesReceber;
extern const QString kSituacoesReceberCompleta;

// A filter field of a financial report window: its caption "labtxtCampo<n>", its box
// "txtCp(<n>)", its button "bottxtCampo<n>(<kind>)" (0 calendar, 2 list) with picture 3, its
// background "labFdo<n>", and the field controller that binds them.
struct CampoFiltro {
    int indice = -1;
    QLabel* titulo = nullptr;
    QLineEdit* texto = nullptr;
    GBotao* botao = nullptr;
    FormataCampos* controlador = nullptr;
};

// The builders the windows call from DefineControles. `pai` holds the field; the caption
// stands left of the box (`caixa`, in twips, the button at its right end inside it); an
// empty caption makes no caption label.
CampoFiltro CampoData(QWidget* pai, int indice, const QString& titulo, const QRect& caixa);
CampoFiltro CampoSituacao(QWidget* pai, int indice, const QString& titulo, const QRect& caixa,
                          const QString& lista);
// A range end over the suppliers' or the customers' names: plain text without mask or fill
// character that keeps whatever is typed, the list (its button or F4) showing name and code in
// name order, the chosen name written into the field, and the list read again from the table
// each time it drops.
CampoFiltro CampoFornecedor(QWidget* pai, int indice, const QString& titulo, const QRect& caixa);
CampoFiltro CampoCliente(QWidget* pai, int indice, const QString& titulo, const QRect& caixa);

} // namespace zorv
