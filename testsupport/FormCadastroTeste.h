/*
 * The constructor lays out one labelled row per bound column in the first panel, the optional
 * vehicles grid under them and a hidden browse grid stacked in the same root cell. RecordForm then
 * drives each save or delete through ExecutaCodigo, which counts every code in `chamadas`, reports
 * it to `aoExecutar` and answers the validation, key, dependent-row and undo codes itself. The
 * dependent row and its undo agree on the "Cod~lan" value "CLI" plus the key, so an undo finds
 * what the save wrote. TrataGrades only supplies the vehicles' detail query and passes every other
 * grid callback to RecordForm.
 */
#pragma once
// A record form over "Clientes" of the real structure file, built on RecordForm as the
// program's record forms are: four bound fields (a counted key, a text, a date, a memo), a
// child grid of the client's vehicles, a dependent row in "Contas a receber" written by code 2
// and undone by codes 3 and 1, the key reserved by code 4, confirmed by 25 and given back by
// 8, and the concurrency check of code 24. A test that includes it links zorv_shell.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <functional>

#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "RecordForm.h"
#include "ServicosCadastro.h"

namespace zorv::teste {

class FormCadastroTeste : public RecordForm {
public:
    // Table and column names of the structure file, turned into QString with fromUtf8 wherever
    // used because several hold non-ASCII letters.
    static constexpr const char* kTabela = "Clientes";
    static constexpr const char* kChave = "Código do cliente";
    static constexpr const char* kNome = "Nome do cliente";
    static constexpr const char* kNascimento = "Data de nascimento";
    static constexpr const char* kObs = "Obs";
    // Written by code 13 from the name, shown nowhere.
    static constexpr const char* kTipo = "Tipo de pessoa";

    // Without `comGrade` the form has no child grid (the save alone is measured).
    FormCadastroTeste(GDataBase& banco, QWidget* parent = nullptr, bool comGrade = true)
        : RecordForm(parent), banco_(banco) {
        setObjectName(QStringLiteral("frmCadastroTeste"));
        setWindowTitle(QStringLiteral("Clientes de teste"));
        vgFormID_ = 306;
        vgIdentTab_ = QString::fromUtf8(kTabela);
        vgIndDefault_ = QString::fromUtf8(kChave);
        vgAlterar_ = kVerdadeiro;
        vgUltAlterar_ = kVerdadeiro;
        QWidget* painel = CriaPainel0();
        auto* grade = new QGridLayout(painel);
        const GTable* t = banco.Tables().Item(QString::fromUtf8(kTabela));
        // The loop order fixes the indexes Campo(i) uses (0 key, 1 name, 2 date, 3 memo), and each
        // control's name txtCp(n) takes n from Campos().size() before its field is added, so the
        // name and the index match.
        for (const char* nome : {kChave, kNome, kNascimento, kObs}) {
            const GColumn* coluna = t->Columns().Item(QString::fromUtf8(nome));
            QWidget* controle = coluna->ColumnType() == TIPO_MEMO
                                    ? static_cast<QWidget*>(new QPlainTextEdit(painel))
                                    : new QLineEdit(painel);
            controle->setObjectName(QStringLiteral("txtCp(%1)").arg(Campos().size()));
            controle->setProperty("DataField", coluna->Name());
            auto* campo = new FormataCampos(this);
            campo->SetCtPri(controle);
            campo->DefineColuna(*coluna);
            // The key is never typed: the new-record code fills it from the reserved sequence.
            if (QLatin1String(nome) == QLatin1String(kChave)) campo->Editable = false;
            const int linha = grade->rowCount();
            grade->addWidget(new QLabel(coluna->Title(), painel), linha, 0);
            grade->addWidget(controle, linha, 1);
            AdicionaCampo(campo);
        }
        if (comGrade) {
            veiculos = new GListV(painel);
            veiculos->setObjectName(QStringLiteral("Grid"));
            grade->addWidget(veiculos, grade->rowCount(), 0, 1, 2);
            AdicionaGrade(veiculos);
        }
        auto* browse = new GListV(this);
        browse->setObjectName(QStringLiteral("grdBrowse"));
        browse->hide();
        DefineGrdBrowse(browse);
        // Panel and browse share cell (0,0) of the root layout; the browse starts hidden, so only
        // the panel shows at first.
        auto* raiz = new QGridLayout(this);
        raiz->addWidget(painel, 0, 0);
        raiz->addWidget(browse, 0, 0);
        resize(500, 400);
    }

    FormataCampos* Campo(int i) const { return Campos().value(i); }
    // Null for the memo field, whose control is a QPlainTextEdit and fails the cast.
    QLineEdit* Texto(int i) const { return qobject_cast<QLineEdit*>(Campo(i)->CtPriWidget()); }
    QString Chave() const { return Campo(0)->Value().toString(); }

    // Called before each code runs (a test makes things happen in the middle of a save).
    std::function<void(int codigo)> aoExecutar;
    // Calls per code, incremented before `aoExecutar` runs, so the callback already sees the
    // current call counted.
    QMap<int, int> chamadas;
    // True only between a reservation and its confirm or give-back; it keeps both from acting on a
    // key that was never reserved.
    bool chaveReservada = false;
    GListV* veiculos = nullptr;

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override {
        ++chamadas[codigo];
        if (aoExecutar) aoExecutar(codigo);
        switch (codigo) {
        case ExValida:
            // A blank or whitespace-only name fails; column 2 is reported and focus moves to the
            // name only outside browse mode.
            if (Campo(1)->Value().toString().trimmed().isEmpty()) {
                coluna = 2;
                if (!vgEmBrowse()) Campo(1)->SetFocus();
                return QStringLiteral("Informe o nome do cliente.");
            }
            return {};
        case ExNovoRegistro: {
            // The base handling runs first; the key is reserved only on the first entry
            // (PriVezNaEntrada() == 0) and only when a Cadastro service exists, and the reserved
            // value goes straight into the key field.
            RecordForm::ExecutaCodigo(codigo, coluna);
            if (PriVezNaEntrada() == 0 && Cadastro()) {
                Campo(0)->SetValue(Cadastro()->ProximoSequencial(QString::fromUtf8(kTabela),
                                                                 QString::fromUtf8(kChave), {}, 1, {}));
                chaveReservada = true;
            }
            return {};
        }
        case ExCamposNoRegistro: {
            RecordForm::ExecutaCodigo(codigo, coluna);
            // After the base copies the fields into vgTb, the hidden column gets the first ten
            // characters of the name, e.g. "Maria Aparecida" gives "Maria Apar".
            vgTb()->SetFieldValue(QString::fromUtf8(kTipo), Campo(1)->Value().toString().left(10));
            return {};
        }
        case ExGeraDependentes:
            // The dependent row uses the client key as both its own key and the client code;
            // finish() releases the query at once.
            banco_
                .Execute(QStringLiteral(
                             "INSERT INTO \"Contas a receber\" (\"Código conta receber\", "
                             "\"Código do cliente\", \"Nome do cliente\", \"Cod~lan\") VALUES (?, ?, ?, ?)"),
                         {Chave(), Chave(), Campo(1)->Value(), CodLan()}, true)
                .finish();
            return {};
        case ExDesfazGerados:
        case ExDesfazGeradosExclusao:
            // Both undo codes build "CLI" from the key stored in vgTb, not from the field, so they
            // match the row CodLan() wrote when field and record hold the same key.
            banco_
                .Execute(QStringLiteral("DELETE FROM \"Contas a receber\" WHERE \"Cod~lan\" = ?"),
                         {QStringLiteral("CLI") + vgTb()->FieldValue(QString::fromUtf8(kChave)).toString()},
                         true)
                .finish();
            return {};
        case ExConfirmaChave:
            // Confirms only while inserting and only a reserved key; clearing the flag makes a
            // repeated call do nothing.
            if (vgSituacao() == SitIncluindo && chaveReservada && Cadastro()) {
                Cadastro()->ConfirmaSequencial(QString::fromUtf8(kTabela), QString::fromUtf8(kChave), {});
                chaveReservada = false;
            }
            return {};
        case ExDevolveChave:
            if (vgSituacao() == SitIncluindo && chaveReservada && Cadastro())
                Cadastro()->DevolveSequencial(QString::fromUtf8(kTabela), QString::fromUtf8(kChave), {});
            // Cleared even when nothing was given back, so a reservation left from another
            // situation is dropped too.
            chaveReservada = false;
            return {};
        default:
            return RecordForm::ExecutaCodigo(codigo, coluna);
        }
    }

    QVariant TrataGrades(int indice, const QVariantList& Columns, int codigo, int Row, int Column,
                         bool& IsValid, int& ColunaSaida, QString& ErrorMessage) override {
        // The vehicles grid's detail query, filtered by the key in vgTb, pasted into the text
        // between quotes.
        if (codigo == RETORNO_SQL_DETALHE)
            return QStringLiteral("SELECT * FROM [Veiculos do cliente] WHERE [Código do cliente] = '%1'")
                .arg(vgTb()->FieldValue(QString::fromUtf8(kChave)).toString());
        return RecordForm::TrataGrades(indice, Columns, codigo, Row, Column, IsValid, ColunaSaida,
                                       ErrorMessage);
    }

private:
    QString CodLan() const { return QStringLiteral("CLI") + Chave(); }
    GDataBase& banco_;
};

} // namespace zorv::teste
