/*
 * Builds the filter fields of the financial report windows. Each public builder calls Cria, which
 * makes a caption, a line edit, a button and a background label under `pai` from one rectangle in
 * twips and binds them to a FormataCampos controller. The builder then sets that controller up for
 * its kind: a date mask, a situation list, or a list of names read from a table. The three
 * situation strings are pipe-separated choices that CampoSituacao hands to SetListFields. The
 * widgets are Qt children of `pai`, so the CampoFiltro returned only points at them.
 */
#include "CamposFiltroFinanceiro.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "FormataCampos.h"
#include "GBotao.h"
#include "GFigura.h"
#include "Twips.h"
#include "frmGMCale.h"

namespace zorv {

const QString kSituacoesPagar = QStringLiteral("ABERTO|PAGO|PAGO PARCIAL|CANCELADO|TODOS");
const QString kSituacoesReceber = QStringLiteral("ABERTO|RECEBIDO|PREJUIZO|TODOS");
const QString kSituacoesReceberCompleta =
    QStringLiteral("ABERTO|RECEBIDO|RECEBIDO PARC|EXECUÇÃO|PREJUIZO|TODOS");

namespace {

constexpr int kFiguraBotao = 3;
// The button's width in twips is cut from the right end of `caixa`, so the edit and the button
// together fill the box exactly. For a box at left 605 with width 1270, right() is 1874, the edit
// spans 605 to 1619 (width 1015), and the button starts at 1875 - 255 = 1620.
constexpr int kLarguraBotao = 255;
constexpr int kBorda = 15;
constexpr int kLarguraTitulo = 1335;
constexpr int kMargemTitulo = 60;

// The controls of one field and its controller, with the kind of button (0 or 2).
CampoFiltro Cria(QWidget* pai, int indice, const QString& titulo, const QRect& caixa, int tipoBotao,
                 int tipoDado) {
    CampoFiltro c;
    c.indice = indice;
    if (!titulo.isEmpty()) {
        c.titulo = new QLabel(titulo, pai);
        c.titulo->setObjectName(QStringLiteral("labtxtCampo%1").arg(indice));
        // Right-aligned beside its field, never reaching out of the frame on the left.
        const int esquerda = std::max(kMargemTitulo, caixa.left() - kLarguraTitulo - kMargemTitulo);
        // The caption ends kMargemTitulo short of the box. For a box at left 605, 605 - 1335 - 60
        // is negative, so the left edge clamps to 60 and the caption width is 605 - 60 - 60 = 485
        // twips.
        c.titulo->setGeometry(RetanguloEmPixels(
            QRect(esquerda, caixa.top(), caixa.left() - kMargemTitulo - esquerda, caixa.height())));
        c.titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    c.texto = new QLineEdit(pai);
    c.texto->setObjectName(QStringLiteral("txtCp(%1)").arg(indice));
    c.texto->setGeometry(
        RetanguloEmPixels(QRect(caixa.left(), caixa.top(), caixa.width() - kLarguraBotao, caixa.height())));
    c.botao = new GBotao(pai);
    c.botao->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(indice).arg(tipoBotao));
    c.botao->SetPicture(GFigura::DeRecurso(kFiguraBotao));
    c.botao->setGeometry(RetanguloEmPixels(
        QRect(caixa.right() + 1 - kLarguraBotao, caixa.top(), kLarguraBotao, caixa.height())));
    c.botao->ModoExecucao();
    c.controlador = new FormataCampos(pai);
    c.controlador->SetCtPri(c.texto);
    if (c.titulo) c.controlador->SetCtTit(c.titulo);
    auto* fundo = new QLabel(pai);
    fundo->setObjectName(QStringLiteral("labFdo%1").arg(indice));
    // The background reaches kBorda twips past the box on every side. lower() puts it at the
    // bottom of the parent's stacking order, so the edit and the button stay drawn over it.
    fundo->setGeometry(RetanguloEmPixels(caixa.adjusted(-kBorda, -kBorda, kBorda, kBorda)));
    fundo->lower();
    c.controlador->SetCtFdo(fundo);
    c.controlador->SetCtBot(tipoBotao, c.botao);
    c.controlador->SetDataType(tipoDado);
    return c;
}

CampoFiltro CampoNome(QWidget* pai, int indice, const QString& titulo, const QRect& caixa,
                      const QString& tabela, const QString& nome, const QString& codigo) {
    // Kind 2 gives the field a list button, and the field holds text.
    CampoFiltro c = Cria(pai, indice, titulo, caixa, 2, FormataCampos::Texto);
    FormataCampos* f = c.controlador;
    // A range end need not be a name on file ("A" to "ZZZ"): what is typed stays as typed.
    f->TextoLivre = true;
    f->SetSource(tabela);
    f->SetListFields(nome + QStringLiteral("; ") + codigo);
    f->SetBoundColumn(nome);
    // The field shows the chosen row's name alone, the value the listing compares.
    f->SetShowFields(nome);
    f->SetOrderFields(nome);
    f->CarregaGMCale();
    // AutoRebind is set only when CarregaGMCale has left a list window to set it on.
    if (frmGMCale* lista = f->vgfrmGMCale()) lista->AutoRebind = true;
    return c;
}

} // namespace

CampoFiltro CampoData(QWidget* pai, int indice, const QString& titulo, const QRect& caixa) {
    CampoFiltro c = Cria(pai, indice, titulo, caixa, 0, FormataCampos::Data);
    // The mask takes two, two and four digits for a day/month/year date.
    c.controlador->SetMask(QStringLiteral("99/99/9999"));
    return c;
}

CampoFiltro CampoSituacao(QWidget* pai, int indice, const QString& titulo, const QRect& caixa,
                          const QString& lista) {
    CampoFiltro c = Cria(pai, indice, titulo, caixa, 2, FormataCampos::Texto);
    // The pipe-separated string, for example kSituacoesReceber, becomes the list's choices.
    c.controlador->SetListFields(lista);
    return c;
}

CampoFiltro CampoFornecedor(QWidget* pai, int indice, const QString& titulo, const QRect& caixa) {
    return CampoNome(pai, indice, titulo, caixa, QStringLiteral("Fornecedores"),
                     QStringLiteral("Nome fantasia/nome"), QStringLiteral("Código do fornecedor"));
}

CampoFiltro CampoCliente(QWidget* pai, int indice, const QString& titulo, const QRect& caixa) {
    return CampoNome(pai, indice, titulo, caixa, QStringLiteral("Clientes"),
                     QStringLiteral("Nome do cliente"), QStringLiteral("Código do cliente"));
}

} // namespace zorv
