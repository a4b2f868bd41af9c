#pragma once
// The query builder driven as a person drives it over the real main window: opened from the
// list of saved queries, lists picked with the keyboard, a statement typed into its SQL view and
// saved, a saved query run from a new list into its results window.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "GBotao.h"
#include "JanelaConsultasTeste.h"
#include "frmBrowse.h"
#include "frmMontaSQL.h"

namespace zorv::teste {

class MontaSQLTeste : public JanelaConsultasTeste {
protected:
    void SetUp() override {
        JanelaConsultasTeste::SetUp();
        if (IsSkipped()) return;
        Sql(QStringLiteral("UPDATE \"Clientes\" SET \"Data de nascimento\" = '1990-01-31 00:00:00' "
                           "WHERE \"Código do cliente\" <> '00000002'"));
        Sql(QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", "
                           "\"Marca\", \"Km\") VALUES ('00000001', 'ABC1234', 'FIAT', 1500), "
                           "('00000001', 'DEF5678', 'FIAT', 500), ('00000003', 'XYZ9876', 'VW', 800)"));
    }
    void TearDown() override {
        m.reset();
        lista = nullptr;
        JanelaConsultasTeste::TearDown();
    }
    void Abre() {
        lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        m = std::make_unique<frmMontaSQL>(janela.get(), *lista);
        m->show();
        QApplication::processEvents();
    }
    // Picks the entry of a list-only combo whose text (or SQL, when given) matches, with the
    // keyboard as a user does.
    static void Escolhe(QComboBox* c, const QString& texto, const QString& expressao = QString(),
                        bool fica = true) {
        int alvo = -1;
        for (int i = 0; i < c->count() && alvo < 0; ++i)
            if (expressao.isEmpty() ? c->itemText(i) == texto : c->itemData(i).toString() == expressao)
                alvo = i;
        ASSERT_GE(alvo, 0) << texto.toStdString() << expressao.toStdString();
        ASSERT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        // The list dropped down by a click (F4 in a box that takes typing), walked to the entry
        // with the arrows and taken with Enter, each key where the keyboard is.
        if (c->isEditable()) {
            QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
            Tecla(Qt::Key_F4);
        } else {
            QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        }
        QApplication::processEvents();
        QAbstractItemView* v = c->view();
        ASSERT_TRUE(v->isVisible()) << c->objectName().toStdString() << " did not drop down";
        for (int vez = 0; vez <= c->count() && v->currentIndex().row() != alvo; ++vez)
            Tecla(v->currentIndex().row() < alvo ? Qt::Key_Down : Qt::Key_Up);
        Tecla(Qt::Key_Return);
        QApplication::processEvents();
        if (fica) ASSERT_EQ(c->currentIndex(), alvo) << c->objectName().toStdString();
        QApplication::processEvents();
    }
    // Clicks into the box, selects what it holds and types over it.
    static void Digita(QLineEdit* e, const QString& texto) {
        QTest::mouseClick(e, Qt::LeftButton);
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Tecla(Qt::Key_Delete);
        Escreve(texto);
    }
    void Nome(const QString& nome) {
        Digita(m->cboNomeQuery->lineEdit(), nome);
        // The name box hands its text over when it loses the focus.
        Tecla(Qt::Key_Tab);
        QApplication::processEvents();
    }
    void Aba(int i) {
        QTabBar* barra = m->tabMonta->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        QApplication::processEvents();
    }
    void Filtro(const QString& campo, const QString& expressao, const QString& operador, const QString& valor,
                bool ou) {
        Aba(2);
        Clica(ou ? m->opcAndOr[1] : m->opcAndOr[0]);
        Escolhe(m->cboCampos, campo, expressao);
        Escolhe(m->cboOperador, operador);
        Digita(m->cboValor->lineEdit(), valor);
        Clica(m->botConcatena);
    }
    QString Caixa(int i) const { return caixas.value(i).section(u' ', 1); }
    // The builder opened with a query begun by clicks and turned to its SQL view.
    void AbreNaVisaoSQL() {
        Abre();
        ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
        Clica(m->chkExpSQL);
    }
    // Types the statement into the SQL view and the name into its box, and saves.
    void GravaDigitada(const QString& sql, const QString& nome) {
        QTest::mouseClick(m->txtCriterio->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        const QStringList linhas = sql.split(QStringLiteral("\r\n"));
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Return);
            Escreve(linhas.at(i));
        }
        QTest::mouseClick(m->cboNomeQuery->lineEdit(), Qt::LeftButton);
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escreve(nome);
        Tecla(Qt::Key_Tab);
        caixas.clear();
        Clica(m->botGrava);
    }
    // Each statement typed into the builder's SQL view and saved under its name, none refused;
    // then the builder left.
    void GravaTodas(const QList<std::pair<QString, QString>>& consultas) {
        AbreNaVisaoSQL();
        for (const auto& [sql, nome] : consultas) {
            SCOPED_TRACE(sql.toStdString());
            GravaDigitada(sql, nome);
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        }
        FechaSemGravar();
    }
    // Leaves the builder, answering No to saving its changes, and closes the list behind it.
    void FechaSemGravar() {
        respostas = {RESPOSTA_NAO};
        Clica(m->botRetorna);
        m.reset();
        Clica(lista->botRetorna());
    }
    // Runs the named query from a new list, as a person picks it there; its results window.
    frmBrowse* RodaDaLista(const QString& nome) {
        frmSeleQueries* l = AbreLista();
        if (!l) return nullptr;
        const auto itens = l->lstConsultas()->findItems(nome, Qt::MatchExactly);
        EXPECT_FALSE(itens.isEmpty()) << nome.toStdString() << " is not listed";
        if (itens.isEmpty()) {
            Clica(l->botRetorna());
            return nullptr;
        }
        const int antes = int(janela->findChildren<frmBrowse*>().size());
        ClicaItem(l->lstConsultas(), nome);
        Clica(l->botOk());
        const auto navegadores = janela->findChildren<frmBrowse*>();
        EXPECT_EQ(navegadores.size(), antes + 1) << textosErro.join(u'\n').toStdString();
        return navegadores.size() == antes + 1 ? navegadores.last() : nullptr;
    }

    frmSeleQueries* lista = nullptr;
    std::unique_ptr<frmMontaSQL> m;
};

} // namespace zorv::teste
