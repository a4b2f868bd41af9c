/*
 * Gives each grid test a SQLite connection in a temporary home folder, registered as the
 * application's connection, and a GListV on a shown 640 × 400 window with a FormGrade as its
 * listener. The error box and the delete question are swapped for recorders: errors, their icons
 * and the questions are kept, and the question is answered from resposta. FormGrade logs each
 * event as its name and a number and then calls the function the test set, if any. Tests fill data
 * with PreencheItens, open the grid, then check it through the grid and through Coluna queries.
 * The destructor undoes the global settings.
 */
#pragma once
// A grid over a real SQLite database created from the built ZORV.XML in a fresh home folder,
// shown offscreen, with a form that records the grid's events and answers them as told.
#include <QApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

#include "ApoioTeste.h"
#include "ConexaoAplicacao.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "GListVListener.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "Twips.h"
#include "frmMsgErros.h"

namespace zorv::teste {

// The form behind the grid: every event it receives is written down ("ValidateData 0",
// "StatusChanged 3" ...), and the answers come from the functions a test sets.
class FormGrade : public GListVListener {
public:
    // Entries look like "StatusChanged 3". RecordSetChanged and InitEdit have no number, and
    // SkipRecord carries the bookmark.
    QStringList eventos;
    std::function<void(ArgsLinha&)> valida, antesEditar, antesGravar, depoisGravar, antesExcluir, depoisExcluir,
        salva, exclui;
    // Left empty, the column's default value is not touched.
    std::function<QVariant(int coluna)> padrao;
    std::function<void(bool&)> iniciaEdicao;

    // The comma runs Anota then Chama. ValidateData logs the column, and the row events log the
    // row.
    void ValidateData(GListV&, ArgsLinha& a) override { Anota("ValidateData", a.Column), Chama(valida, a); }
    void BeforeEditRecord(GListV&, ArgsLinha& a) override { Anota("BeforeEditRecord", a.Row), Chama(antesEditar, a); }
    void BeforeUpdateRecord(GListV&, ArgsLinha& a) override { Anota("BeforeUpdateRecord", a.Row), Chama(antesGravar, a); }
    void AfterUpdateRecord(GListV&, ArgsLinha& a) override { Anota("AfterUpdateRecord", a.Row), Chama(depoisGravar, a); }
    void BeforeDeleteRecord(GListV&, ArgsLinha& a) override { Anota("BeforeDeleteRecord", a.Row), Chama(antesExcluir, a); }
    void AfterDeleteRecord(GListV&, ArgsLinha& a) override { Anota("AfterDeleteRecord", a.Row), Chama(depoisExcluir, a); }
    void SaveData(GListV&, ArgsLinha& a) override { Anota("SaveData", a.Row), Chama(salva, a); }
    void DeleteData(GListV&, ArgsLinha& a) override { Anota("DeleteData", a.Row), Chama(exclui, a); }
    void CancelEdit(GListV&, int linha) override { Anota("CancelEdit", linha); }
    void StatusChanged(GListV&, int s) override { Anota("StatusChanged", s); }
    void RecordSetChanged(GListV&, GRecordSet*) override { eventos << QStringLiteral("RecordSetChanged"); }
    void InitEdit(GListV&, bool& cancela) override {
        eventos << QStringLiteral("InitEdit");
        // Only the test's function can set cancela.
        if (iniciaEdicao) iniciaEdicao(cancela);
    }
    void GetColumnDefaultValue(GListV&, int coluna, const QVariantList&, QVariant& v) override {
        if (padrao) v = padrao(coluna);
    }
    void SkipRecord(GListV&, const QVariantList&, const QVariant& bm) override {
        eventos << QStringLiteral("SkipRecord ") + bm.toString();
    }

    // filter matches substrings, so "StatusChanged" counts every status entry.
    int Conta(const QString& evento) const { return int(eventos.filter(evento).size()); }

private:
    void Anota(const char* nome, int n) { eventos << QString::fromLatin1(nome) + u' ' + QString::number(n); }
    static void Chama(const std::function<void(ArgsLinha&)>& f, ArgsLinha& a) {
        if (f) f(a);
    }
};

// The database, the grid on a window, the form, and the error box answered without waiting.
struct BaseGrade {
    // Fixes twips per pixel at 15 so sizes do not depend on the screen. Resources open and the
    // connection opens before it is registered, and before the grid is created.
    BaseGrade() {
        FixaTwipsPorPixel(15);
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        AbreArquivoRecursos();
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->SetTempoEsperaBloqueio(100);
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        // Records "number description" and the icon type, then closes the window so nothing waits
        // on the user.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << QString::number(DBox::Instancia().NumErro()) + u' ' + DBox::Instancia().Description;
            icones << DBox::Instancia().Tipo;
            janela.close();
        };
        janela = std::make_unique<QWidget>();
        janela->resize(640, 400);
        grade = new GListV(janela.get());
        grade->setGeometry(0, 0, 640, 400);
        grade->SetListener(&form);
        grade->Pergunta = [this](const QString& texto) {
            perguntas << texto;
            return resposta;
        };
        // Showing and processing events lays the grid out before any test runs.
        janela->show();
        QApplication::processEvents();
    }
    // The window goes first, so the grid is destroyed before the connection and the hooks it may
    // use. FixaTwipsPorPixel(0) resets the factor.
    ~BaseGrade() {
        janela.reset();
        DBox::Instancia().ExibeJanela = nullptr;
        DefineConexaoAplicacao(nullptr);
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    void Executa(const QString& sql, const QVariantList& valores = {}) { banco->Execute(sql, valores, true); }
    // Values of the first column of each result row.
    QVariantList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QVariantList r;
        QSqlQuery q = banco->Execute(sql, valores, true);
        while (q.next()) r << q.value(0);
        return r;
    }
    // Two service orders; the first with four items.
    void PreencheItens() {
        for (const char* os : {"00000001", "00000002"})
            Executa(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)"), {QString::fromLatin1(os)});
        struct Item {
            int seq;
            const char* descricao;
            double qtde, unitario;
        };
        const Item itens[] = {{1, "PASTILHA DE FREIO", 2, 45.5}, {2, "ÓLEO 5W30", 4, 32.9}, {3, "FILTRO DE AR", 1, 58},
                              {4, "MÃO DE OBRA", 1, 120}};
        for (const Item& i : itens) InsereItem(QStringLiteral("00000001"), i.seq, QString::fromUtf8(i.descricao), i.qtde, i.unitario);
        // The second order's only item, so tests can check that it is left alone.
        InsereItem(QStringLiteral("00000002"), 1, QStringLiteral("OUTRA OS"), 1, 10);
    }
    void InsereItem(const QString& os, int seq, const QString& descricao, double qtde, double unitario) {
        Executa(QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Descrição\", \"Quantidade\", "
                               "\"Valor unitário\", \"Subtotal\", \"Int~lan\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {os, seq, descricao, qtde, unitario, qtde * unitario, os.toInt() * 100 + seq});
    }
    // Column number by name, read as UTF-8 for accented names.
    int Col(const char* nome) { return grade->Dados().NumeroColuna(QString::fromUtf8(nome)); }
    QStringList Textos(int coluna) {
        QStringList r;
        for (int i = 0; i < grade->ListCount(); ++i) r << grade->TextoCelula(i, coluna);
        return r;
    }

    // Declared first, so the temporary folder is destroyed last, after the connection that uses
    // it.
    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<QWidget> janela;
    GListV* grade = nullptr;
    FormGrade form;
    QStringList erros;
    QList<long> icones;
    QStringList perguntas;
    // Questions are answered yes unless a test sets this to false.
    bool resposta = true;
};

} // namespace zorv::teste
