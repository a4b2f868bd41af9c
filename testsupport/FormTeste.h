#pragma once
// A small record form for the field controller's tests: one field per column of a table of
// the real structure file, each bound through a FormataCampos as a record form binds it,
// over a real SQLite database created in a temporary home folder.
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "ConexaoAplicacao.h"
#include "CasaTemporaria.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GTables.h"
#include "MotorBanco.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "Twips.h"

namespace zorv::teste {

// The application's database: DADOS.db created from the built ZORV.XML in a fresh home folder.
struct BancoTeste {
    BancoTeste() {
        FixaTwipsPorPixel(15);
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
    }
    ~BancoTeste() { DefineConexaoAplicacao(nullptr); }

    // One column of the rows a statement gives, typed by nothing (as the engine returns it).
    QVariantList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QVariantList r;
        QSqlQuery q = banco->Execute(sql, valores);
        while (q.next())
            r << q.value(0);
        return r;
    }

    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
};

class FormTeste : public QWidget, public FormContract {
public:
    FormTeste(GDataBase* banco, const QString& tabela, const QStringList& colunas)
        : banco_(banco), tabela_(tabela) {
        setObjectName(QStringLiteral("frmTeste"));
        auto* grade = new QGridLayout(this);
        const GTable* t = banco->Tables().Item(tabela);
        for (const QString& nome : colunas) {
            const GColumn* coluna = t->Columns().Item(nome);
            Ligacao c;
            c.coluna = coluna;
            QWidget* controle = nullptr;
            if (coluna->ColumnType() == TIPO_MEMO)
                controle = new QPlainTextEdit(this);
            else if (coluna->ColumnType() == TIPO_LOGICO)
                controle = new QCheckBox(coluna->Title(), this);
            else
                controle = new QLineEdit(this);
            controle->setObjectName(nome);
            controle->setProperty("DataField", nome);
            c.rotulo = new QLabel(coluna->Title(), this);
            c.controle = controle;
            for (int i = 0; i < 3; ++i) {
                c.botoes[i] = new QToolButton(this);
                c.botoes[i]->setFocusPolicy(Qt::NoFocus);
                c.botoes[i]->setText(QString::number(i));
            }
            const int linha = grade->rowCount();
            grade->addWidget(c.rotulo, linha, 0);
            grade->addWidget(controle, linha, 1);
            for (int i = 0; i < 3; ++i)
                grade->addWidget(c.botoes[2 - i], linha, 2 + i);
            c.campo = new FormataCampos(this);
            c.campo->SetCtPri(controle);
            c.campo->SetCtTit(c.rotulo);
            for (int i = 0; i < 3; ++i)
                c.campo->SetCtBot(i, c.botoes[i]);
            c.campo->DefineColuna(*coluna);
            campos_.insert(nome, c);
            ordem_ << nome;
        }
        resize(600, 40 * int(colunas.size()));
    }

    // The form contract: a record form of the standard framework, inserting.
    int vgTipo() const override { return tipo; }
    int vgCaracteristica() const override { return caracteristica; }
    int vgSituacao() const override { return situacao; }
    void SetVgSituacao(int s) override { situacao = s; }
    bool vgTemAlteracao() const override { return temAlteracao; }
    short vgPriVez() const override { return priVez; }
    GRecordSet* vgTb() const override { return tb; }
    void IniciaAlteracao() override { ++alteracoes; }

    int tipo = 1;
    int caracteristica = 1;
    int situacao = 2;
    bool temAlteracao = true;
    short priVez = 0;
    int alteracoes = 0;
    GRecordSet* tb = nullptr;

    FormataCampos* Campo(const QString& coluna) const { return campos_.value(coluna).campo; }
    QWidget* Controle(const QString& coluna) const { return campos_.value(coluna).controle; }
    QLineEdit* Edit(const QString& coluna) const { return qobject_cast<QLineEdit*>(Controle(coluna)); }
    QToolButton* Botao(const QString& coluna, int i) const { return campos_.value(coluna).botoes[i]; }

    // Shows the form as the active window, so focus and keys reach its controls.
    void Ativa() {
        show();
        QApplication::setActiveWindow(this);
    }

    // Inserts the record the fields show, each value as its field gives it.
    void Salva() {
        QStringList nomes, marcas;
        QVariantList valores;
        for (const QString& nome : ordem_) {
            const Ligacao& c = campos_[nome];
            QVariant v = c.campo->Value();
            if (c.coluna->ColumnType() == TIPO_LOGICO) v = v.toInt() != 0;
            if (c.coluna->ColumnType() == TIPO_TEXTO && v.toString().isEmpty()) v = QVariant();
            nomes << QLatin1Char('[') + nome + QLatin1Char(']');
            marcas << QStringLiteral("?");
            valores << v;
        }
        banco_->Execute(
            QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                .arg(tabela_, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
    }

    // Loads a record into the fields as a record form does: each value kept as the original.
    void Carrega(const QString& chave, const QVariant& valor) {
        QStringList nomes;
        for (const QString& nome : ordem_)
            nomes << QLatin1Char('[') + nome + QLatin1Char(']');
        QSqlQuery q = banco_->Execute(QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ?")
                                          .arg(nomes.join(QStringLiteral(", ")), tabela_, chave),
                                      {valor});
        if (!q.next()) return;
        priVez = -1;
        for (int i = 0; i < ordem_.size(); ++i) {
            const Ligacao& c = campos_[ordem_.at(i)];
            c.campo->SetSetOriginalValue(true);
            c.campo->SetValue(banco_->MotorDoBanco().ValorDoBanco(q.value(i), c.coluna->ColumnType()));
        }
        priVez = 0;
    }

private:
    struct Ligacao {
        const GColumn* coluna = nullptr;
        QWidget* controle = nullptr;
        QLabel* rotulo = nullptr;
        QToolButton* botoes[3] = {nullptr, nullptr, nullptr};
        FormataCampos* campo = nullptr;
    };

    GDataBase* banco_;
    QString tabela_;
    QStringList ordem_;
    QMap<QString, Ligacao> campos_;
};

} // namespace zorv::teste
