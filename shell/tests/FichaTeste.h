/*
 * Test scaffolding for a record form over the table "Peças ou serviços" and a main window backed
 * by a real SQLite database. FichaTeste implements FormContract with fixed answers and plain
 * fields: line edits bound through FormataCampos, a child grid, and a hidden browse grid and
 * strip. Carrega runs the framework's form setup while priVez blocks Reposition, then shows the
 * first record. PrincipalComBanco opens and registers the connection before the window's own SetUp
 * and undoes this in reverse at TearDown. AbreFicha puts a form in the document area, loads it,
 * and activates it.
 */
#pragma once
// A small record form over the real table "Peças ou serviços": three bound fields on its panel
// Painel(0), a grid view grdBrowse with its strip picFundo, a child grid, the logo strip; and
// the main window over a SQLite database created from ZORV.XML in the test's home folder.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <memory>

#include "ConexaoAplicacao.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "GAreaMDI.h"
#include "PrincipalTeste.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "CadastroTeste.h"
#include "VidaForm.h"

namespace zorv::teste {

// The Reposition query spells the table name out, so a change here must be made there too.
inline const QString kTabelaPecas = QStringLiteral("Peças ou serviços");

class FichaTeste : public QWidget, public FormContract {
public:
    explicit FichaTeste(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("frmFicha"));
        setWindowTitle(QStringLiteral("Peças"));
        logo = new QLabel(this);
        logo->setObjectName(QStringLiteral("picLogotipo"));
        logo->setGeometry(0, 0, 20, 200);
        painel = new QWidget(this);
        painel->setObjectName(QStringLiteral("Painel(0)"));
        painel->setGeometry(20, 0, 400, 200);
        // The order matters: txtCp(i) and campos[i] follow this list, so Reposition writes the
        // code through index 0 and the description through index 1, and Grupo is only ever
        // cleared.
        const QStringList colunas = {QStringLiteral("Código da peça"), QStringLiteral("Descrição"), QStringLiteral("Grupo")};
        GDataBase* banco = BancoAplicacao();
        // The table, and each listed column looked up below, must exist in the database's Tables,
        // because the results are dereferenced directly.
        const GTable* t = banco->Tables().Item(kTabelaPecas);
        for (int i = 0; i < colunas.size(); ++i) {
            auto* caixa = new QLineEdit(painel);
            caixa->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
            // The edits are stacked 30 pixels apart: y = 10, 40, 70. The child grid at y = 100
            // therefore sits below the third edit.
            caixa->setGeometry(10, 10 + 30 * i, 200, 24);
            auto* campo = new FormataCampos(this);
            campo->SetCtPri(caixa);
            campo->DefineColuna(*t->Columns().Item(colunas.at(i)));
            caixas << caixa;
            campos << campo;
        }
        itens = new GListV(painel);
        itens->setObjectName(QStringLiteral("Grid(0)"));
        itens->setGeometry(10, 100, 380, 90);
        fundo = new QWidget(this);
        fundo->setObjectName(QStringLiteral("picFundo"));
        fundo->setGeometry(20, 0, 400, 30);
        // The strip and the browse grid start hidden, which matches emBrowse starting false.
        fundo->hide();
        grade = new GListV(this);
        grade->setObjectName(QStringLiteral("grdBrowse"));
        // Unlike the edits, the browse grid gets every column of the table.
        for (GColumn* c : banco->Tables().Item(kTabelaPecas)->Columns()) grade->AddColumn(c);
        grade->hide();
        resize(420, 200);
    }

    int vgTipo() const override { return 1; }
    int vgCaracteristica() const override { return 1; }
    int vgFormID() const override { return 308; }
    int vgSituacao() const override { return situacao; }
    void SetVgSituacao(int s) override { situacao = s; }
    short vgPriVez() const override { return priVez; }
    GRecordSet* vgTb() const override { return tb.get(); }
    QString vgSQL() const override { return sql; }
    void SetVgSQL(const QString& v) override { sql = v; }
    QString vgIdentTab() const override { return kTabelaPecas; }
    QString vgUltimoFiltro() const override { return filtro; }
    void SetVgUltimoFiltro(const QString& v) override { filtro = v; }
    QString vgUltimoFiltroComTit() const override { return filtroTit; }
    void SetVgUltimoFiltroComTit(const QString& v) override { filtroTit = v; }
    QString vgUltimaOrdem() const override { return ordem; }
    void SetVgUltimaOrdem(const QString& v) override { ordem = v; }
    QString vgUltimaOrdemComTit() const override { return ordemTit; }
    void SetVgUltimaOrdemComTit(const QString& v) override { ordemTit = v; }
    QString vgFiltroInicial() const override { return filtroInicial; }
    QString vgOrdemInicial() const override { return ordemInicial; }
    short vgFiltroEmUso() const override { return filtroEmUso; }
    void SetVgFiltroEmUso(short v) override { filtroEmUso = v; }
    short vgIndEmUso() const override { return indEmUso; }
    void SetVgIndEmUso(short v) override { indEmUso = v; }
    QString vgIndDefault() const override { return indDefault; }
    bool vgTemBrowse() const override { return temBrowse; }
    bool vgEmBrowse() const override { return emBrowse; }
    void SetVgEmBrowse(bool v) override { emBrowse = v; }
    bool vgTemInclusao() const override { return temInclusao; }
    void SetVgTemInclusao(bool v) override { temInclusao = v; }
    bool vgTemAlteracao() const override { return temAlteracao; }
    void SetVgTemAlteracao(bool v) override { temAlteracao = v; }
    bool vgTemExclusao() const override { return temExclusao; }
    void SetVgTemExclusao(bool v) override { temExclusao = v; }
    // Filter and search are always offered, and vgAlterar is always 0. Unlike the permissions
    // below, these have no setter for a test to change.
    bool vgTemFiltro() const override { return true; }
    bool vgTemProcura() const override { return true; }
    short vgAlterar() const override { return 0; }
    GListV* grdBrowse() const override { return grade; }
    QWidget* Painel0() const override { return painel; }
    QWidget* picLogotipo() const override { return logo; }
    QWidget* picFundo() const override { return fundo; }
    QList<GListV*> Grid() const override { return {itens}; }
    QList<QWidget*> txtCp() const override { return {caixas.begin(), caixas.end()}; }
    FormataCampos* txtCampoTab(int i) const override { return campos.value(i); }
    void SetVgTb(std::unique_ptr<GRecordSet> novo) override { tb = std::move(novo); }

    // Shows the current record; a row deleted since it was read fails as the recordset does.
    void Reposition(bool = false, bool = false) override {
        // Any nonzero priVez makes this a no-op. Carrega sets it to -1 while the framework
        // initialises, so reposicoes counts only calls made after the load.
        if (priVez) return;
        ++reposicoes;
        // With no recordset, or one positioned outside its rows, every field is cleared and no
        // query runs.
        if (!tb || tb->Eof() || tb->Bof()) {
            for (FormataCampos* c : std::as_const(campos)) c->SetValue(QVariant());
            return;
        }
        const QVariant codigo = tb->FieldValue(QStringLiteral("Código da peça"));
        // The row is read again by its code instead of trusting the recordset. This way a row
        // deleted by someone else since the read is noticed.
        QSqlQuery q = BancoAplicacao()->Execute(
            QStringLiteral("SELECT [Descrição] FROM [Peças ou serviços] WHERE [Código da peça] = ?"), {codigo});
        // The throw happens before any field is set, so the form keeps showing what it showed
        // before.
        if (!q.next()) throw GErro(-2147217885, QStringLiteral("frmFicha"), QStringLiteral("registro excluído"));
        campos.at(0)->SetValue(codigo);
        campos.at(1)->SetValue(q.value(0));
    }

    // The code of the record shown.
    QString Codigo() const { return caixas.at(0)->text(); }

    // The form's load, as a record form of the framework does it.
    void Carrega() {
        // The order is needed: the setup calls run with priVez = -1, so any Reposition they
        // trigger returns at once. Only the explicit call after priVez = 0 fills the fields.
        priVez = -1;
        AjustaForm(this);
        IniciaFormCadastro(this);
        priVez = 0;
        Reposition(false, true);
    }

    int situacao = 1;
    short priVez = 0;
    std::unique_ptr<GRecordSet> tb;
    QString sql, filtro, filtroTit, ordem, ordemTit, filtroInicial, ordemInicial;
    QString indDefault;
    short filtroEmUso = -1, indEmUso = 1;
    bool temBrowse = true, emBrowse = false, temInclusao = true, temAlteracao = true, temExclusao = true;
    int reposicoes = 0;
    QLabel* logo;
    QWidget* painel;
    QWidget* fundo;
    GListV* grade;
    GListV* itens;
    QList<QLineEdit*> caixas;
    QList<FormataCampos*> campos;
};

// The stand-in counters with a rights question a test may make fail.
class DireitosTeste : public CadastroTeste {
public:
    using CadastroTeste::CadastroTeste;
    int Permissao(const QString& tabela, int posicao) override {
        // An empty std::function falls through to the base answer. Once a test assigns pergunta,
        // its result replaces the base answer for every table and position.
        return pergunta ? pergunta() : CadastroTeste::Permissao(tabela, posicao);
    }
    std::function<int()> pergunta;
};

// The main window over a database of the test's home folder, with `pecas` rows coded
// "P01".."Pnn" whose descriptions run backwards ("Z01" on the last).
class PrincipalComBanco : public Principal {
protected:
    void SetUp() override {
        // The connection is opened and registered as the application's before Principal::SetUp, so
        // the window's setup already finds the database.
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->SetTempoEsperaBloqueio(100);
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        Principal::SetUp();
        cadastro = std::make_unique<DireitosTeste>(*banco);
    }
    void TearDown() override {
        Principal::TearDown();
        cadastro.reset();
        DefineConexaoAplicacao(nullptr);
    }

    void InserePecas(int n) {
        // Codes count up and descriptions count down. For example, n = 3 gives P01/Z03, P02/Z02
        // and P03/Z01, so ordering by description reverses the order by code.
        for (int i = 1; i <= n; ++i)
            banco->Execute(QStringLiteral("INSERT INTO [Peças ou serviços] ([Código da peça], [Descrição], [Grupo]) "
                                          "VALUES (?, ?, ?)"),
                           {QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Z%1").arg(n + 1 - i, 2, 10, QLatin1Char('0')), QStringLiteral("G")},
                           true);
    }

    // Opens the test form in the main window's document area and loads it.
    FichaTeste* AbreFicha(const std::function<void(FichaTeste&)>& antes = {}) {
        auto* f = new FichaTeste;
        // antes runs before the form joins the document area and before Carrega. Flags such as
        // temInclusao set here are therefore in place for the load.
        if (antes) antes(*f);
        // The form is added to the area before Carrega, so the framework's setup sees it inside
        // its subwindow.
        QMdiSubWindow* sub = janela->AreaMDI()->addSubWindow(f);
        f->Carrega();
        sub->show();
        janela->AreaMDI()->setActiveSubWindow(sub);
        // Pending events are processed so that the show and the activation have taken effect
        // before the test continues.
        QApplication::processEvents();
        return f;
    }

    // banco points to the database that conexao.Add created, and cadastro keeps a reference to
    // that database. TearDown releases cadastro first.
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<DireitosTeste> cadastro;
};

} // namespace zorv::teste
