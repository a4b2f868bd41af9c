/*
 * ModeloCadastro builds the fields through DefineCampos and the grid's columns through
 * ColunasDaGrade when CarregaForm runs at the end of the constructor. `codigo_` holds the current
 * quotation's key: CarregaVariaveis refreshes it, ChaveDoRegistro reports it, and the item
 * callbacks use it for the default code and for reserving, confirming and giving back each "Seq".
 * Every item callback appends its operation to `operacoes`, so a test can read the order in which
 * they came. Only the delete code is handled here, deleting the items row by row and turning a
 * failure into DBox's error number.
 */
#pragma once
// A record form over "Orçamento" built on ModeloCadastro as the documents are: a counted key,
// three bound fields, one child grid over "Itens do orçamento" whose "Seq" is counted within
// the quotation, vgTb's transaction events, and code 1 deleting the items through their
// callbacks inside the delete. A test that includes it links zorv_forms.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <functional>

#include "DBox.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "ConexaoAplicacao.h"
#include "ModeloCadastro.h"

namespace zorv::teste {

class FormOrcamentoTeste : public ModeloCadastro {
public:
    static constexpr const char* kTabela = "Orçamento";
    static constexpr const char* kItens = "Itens do orçamento";
    static constexpr const char* kChave = "Código do orçamento";

    // `colunaExtra`: a further field bound to that column (a missing one gives 3265).
    explicit FormOrcamentoTeste(QWidget* parent = nullptr, const QString& colunaExtra = {})
        : ModeloCadastro(parent), colunaExtra_(colunaExtra) {
        setObjectName(QStringLiteral("frmOrcamentoTeste"));
        vgFormID_ = 615;
        vgIdentTab_ = QString::fromUtf8(kTabela);
        vgIndDefault_ = QString::fromUtf8(kChave);
        vgUltimoTabIndex_ = 2;
        textoTitulo_ = 15780;
        abertura_ = AbreUltimo;
        // The key column whose value the base counts for a new quotation.
        chaveContada_ = QString::fromUtf8(kChave);
        eventosTransacao_ = true;
        // Edit mode on, so a viewed record takes typing.
        vgAlterar_ = kVerdadeiro;
        vgUltAlterar_ = kVerdadeiro;
        QWidget* painel = CriaPainel0();
        // Kept because DefineCampos adds its rows to this layout later, while CarregaForm runs.
        layout_ = new QGridLayout(painel);
        itens = new GListV(painel);
        itens->setObjectName(QStringLiteral("Grid(0)"));
        // The callback ignores the grid index and forwards the rest to TrataGradeItens.
        DeclaraGrade(itens, QString::fromUtf8(kItens),
                     [this](int, const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& errColumn,
                            QString& errorMessage) {
                         return TrataGradeItens(Columns, op, Row, Column, ok, errColumn, errorMessage);
                     });
        auto* browse = new GListV(this);
        browse->setObjectName(QStringLiteral("grdBrowse"));
        browse->hide();
        DefineGrdBrowse(browse);
        auto* raiz = new QGridLayout(this);
        raiz->addWidget(painel, 0, 0);
        raiz->addWidget(browse, 0, 0);
        resize(600, 400);
        // Runs last: the overrides it calls need `layout_`, `itens` and `colunaExtra_` already
        // set.
        CarregaForm();
    }

    FormataCampos* Campo(int i) const { return txtCampoTab(i); }
    QLineEdit* Texto(int i) const { return qobject_cast<QLineEdit*>(Campo(i)->CtPriWidget()); }
    QString Codigo() const { return codigo_; }

    // Runs before each code (a test makes a step fail).
    std::function<void(int codigo)> aoExecutar;
    // The item whose delete callback fails.
    int seqQueFalha = -1;
    QStringList operacoes;
    GListV* itens = nullptr;

protected:
    void DefineCampos() override {
        const GTable* t = BancoAplicacao()->Tables().Item(vgIdentTab());
        QStringList colunas{QString::fromUtf8(kChave), QStringLiteral("Nome do cliente"), QStringLiteral("Obs")};
        if (!colunaExtra_.isEmpty()) colunas << colunaExtra_;
        for (const QString& nome : colunas) {
            auto* controle = new QLineEdit(Painel0());
            controle->setObjectName(QStringLiteral("txtCp(%1)").arg(Campos().size()));
            controle->setProperty("DataField", nome);
            auto* campo = new FormataCampos(this);
            campo->SetCtPri(controle);
            // A name the table lacks leaves the field without a column definition.
            if (const GColumn* c = t->Columns().Item(nome)) campo->DefineColuna(*c);
            if (nome == QString::fromUtf8(kChave)) campo->Editable = false;
            layout_->addWidget(new QLabel(nome, Painel0()), layout_->rowCount(), 0);
            // The label was just added on a new row, so rowCount() - 1 is its row and the control
            // sits beside it.
            layout_->addWidget(controle, layout_->rowCount() - 1, 1);
            AdicionaCampo(campo);
        }
        // The item grid goes under the last field, spanning both columns.
        layout_->addWidget(itens, layout_->rowCount(), 0, 1, 2);
    }
    void ColunasDaGrade(int, GListV& grade) override {
        GTable* t = BancoAplicacao()->Tables().Item(QString::fromUtf8(kItens));
        // This order fixes the positions TrataGradeItens reads: in `Columns` (from 0) value(1) is
        // "Seq" and value(2) the description.
        for (const char* nome : {"Código do orçamento", "Seq", "Descrição", "Quantidade"})
            grade.AddColumn(t->Columns().Item(QString::fromUtf8(nome)));
    }
    void CarregaVariaveis(int origem) override {
        // Origin 1 reads the key from its field; otherwise it comes from the current row, and with
        // no row `codigo_` keeps its previous value.
        if (origem == 1)
            codigo_ = Campo(0)->Value().toString();
        else if (TemRegistroAtual())
            codigo_ = TextoDaLinha(QString::fromUtf8(kChave));
    }
    QString Valida(short& coluna) override {
        // A blank or whitespace-only name fails with column 2.
        if (!Campo(1)->Value().toString().trimmed().isEmpty()) return {};
        coluna = 2;
        return QStringLiteral("Informe o nome do cliente.");
    }
    QVariantList ChaveDoRegistro() const override { return {codigo_}; }

    QString ExecutaCodigo(int codigo, short& coluna) override {
        if (aoExecutar) aoExecutar(codigo);
        if (codigo != ExDesfazGeradosExclusao) return ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The items go first, each through its callback, inside the delete's transaction.
        DBox::Instancia().NumErro(0);
        itens->DeleteRecords(true, false);
        const long erro = DBox::Instancia().NumErro();
        if (erro != 0)
            return objectName() + u'|' + QString::number(erro) + QStringLiteral("|Os itens não foram excluídos.");
        return {};
    }

private:
    // Items: "Seq" counted within the quotation, the description required.
    QVariant TrataGradeItens(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& errColumn,
                             QString& errorMessage) {
        // Recorded before the switch, so every operation is listed, including those the default
        // case ignores.
        operacoes << QString::number(op);
        const QString itensTab = QString::fromUtf8(kItens);
        const QString seq = QStringLiteral("Seq");
        switch (op) {
        case RETORNO_SQL_DETALHE:
            return QStringLiteral("SELECT * FROM [Itens do orçamento] WHERE [Código do orçamento] = '%1'")
                .arg(TextoDaLinha(QString::fromUtf8(kChave)));
        case RETORNO_DEFAULT_VALUE:
            // Column 1 is the quotation's code, 2 its "Seq", reserved once per new row.
            if (Column == 1) return codigo_;
            // A second default request on the same row finds the reservation held and takes no
            // further "Seq".
            if (Column == 2 && !ChaveReservada()) return ReservaChaveGrade(itensTab, seq, {codigo_});
            return {};
        case RETORNO_VALIDATE_DATA:
            if (Columns.value(2).toString().trimmed().isEmpty()) {
                ok = false;
                errColumn = 3;
                errorMessage = QStringLiteral("Informe a descrição.");
            }
            return {};
        case RETORNO_AFTER_UPDATE:
            // After a saved row the reserved "Seq" is confirmed, and on a cancelled edit it is
            // given back, both counted within `codigo_`.
            ConfirmaChaveGrade(itensTab, seq, {codigo_});
            return {};
        case RETORNO_CANCEL_EDIT:
            DevolveChaveGrade(itensTab, seq, {codigo_});
            return {};
        case RETORNO_BEFORE_DELETE:
            // The exception leaves the callback, and no item matches while `seqQueFalha` keeps its
            // default of -1.
            if (Columns.value(1).toInt() == seqQueFalha)
                throw GErro(3201, QStringLiteral("frmOrcamentoTeste"), QStringLiteral("item preso"));
            return {};
        default:
            (void)Row;
            return {};
        }
    }

private:
    QString colunaExtra_;
    // Empty until CarregaVariaveis first fills it.
    QString codigo_;
    QGridLayout* layout_ = nullptr;
};

} // namespace zorv::teste
