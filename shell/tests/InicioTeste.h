#pragma once
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "DBox.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "Ini.h"
#include "NomeEstacao.h"
#include "Recursos.h"
#include "Sessao.h"
#include "frmControle.h"
#include "frmMsgErros.h"
#include "modZORV.h"

namespace zorv::teste {

// A start of the program in a fresh home folder, every question answered by the test: the
// settings dialog through scripted steps (one per dialog shown), message boxes recorded and
// answered Yes/OK unless told otherwise, the error box recorded, a printer present.
class InicioTeste : public ::testing::Test {
protected:
    using Passo = std::function<void(frmControle&)>;
    struct Caixa {
        QString texto;
        int estilo;
    };

    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        DefineFonteNomeComputador([] { return QStringLiteral("ESTACAO1"); });
        DefineSondaImpressora([] { return true; });
        DefineRespostaCaixa([this](const QString& t, int estilo, const QString&) {
            caixas.append({t, estilo});
            if (responde) return responde(t, estilo);
            return (estilo & 7) == CAIXA_SIM_NAO ? int(RESPOSTA_SIM) : int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros&) { erros.append(DBox::Instancia().NumErro()); };
        frmControle::DefineExibicao([this](frmControle& f) {
            modos.append(f.Modo());
            if (passos.isEmpty()) return; // left open: counts as cancelled
            passos.takeFirst()(f);
        });
    }

    void TearDown() override {
        FinalizaSessao();
        FechaArquivoRecursos();
        frmControle::DefineExibicao(nullptr);
        frmControle::DefineEscolhaPasta(nullptr);
        DefineRespostaCaixa(nullptr);
        DefineFonteNomeComputador(nullptr);
        DefineSondaImpressora(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
    }

    bool Inicia() {
        caixas.clear();
        modos.clear();
        erros.clear();
        return Main({QStringLiteral("ZORV"), QStringLiteral("--dir"), casa.Dir()});
    }
    // Ends the run as the program's exit does, keeping the home folder.
    void Encerra() {
        FinalizaSessao();
        FechaArquivoRecursos();
    }

    static void Clica(GBotao* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static Passo Aceita() {
        return [](frmControle& f) { Clica(f.botOk); };
    }
    static Passo Entra(const QString& usuario, const QString& senha) {
        return [=](frmControle& f) {
            f.txtUsuario->clear();
            f.txtSenha->clear();
            QTest::keyClicks(f.txtUsuario, usuario);
            QTest::keyClicks(f.txtSenha, senha);
            Clica(f.botOk);
        };
    }
    // Settings dialog accepted with SQLite, queries folder accepted, supervisor logged in.
    QList<Passo> PrimeiroInicio() { return {Aceita(), Aceita(), Entra(QStringLiteral("supervisor"), QStringLiteral("kewi"))}; }

    bool MostrouTexto(int recurso) const {
        const QString t = CarregaResString(recurso);
        return std::any_of(caixas.begin(), caixas.end(), [&](const Caixa& c) { return c.texto == t; });
    }
    int VezesTexto(int recurso) const {
        const QString t = CarregaResString(recurso);
        return int(std::count_if(caixas.begin(), caixas.end(), [&](const Caixa& c) { return c.texto == t; }));
    }
    QString Ini(const QString& chave, const QString& secao = QStringLiteral("ESTACAO1 - Geral")) const {
        return LeIni(secao, chave, casa.Arquivo(QStringLiteral("ZORV.INI")));
    }
    QSqlQuery Consulta(const QString& sql, const QVariantList& valores = {}) {
        return sessao().Conexao.Item(1)->Execute(sql, valores);
    }

    int LinhasParametros() {
        QSqlQuery q = Consulta(QStringLiteral("SELECT COUNT(*) FROM [Parâmetros]"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A start over the database the first start made goes straight to the login, asks nothing
    // else and leaves "Parâmetros" with its one row.
    void SegundoInicioVaiAoLogin() {
        Encerra();
        passos = {Entra(QStringLiteral("SUPERVISOR"), QStringLiteral("KEWI"))};
        ASSERT_TRUE(Inicia());
        EXPECT_EQ(modos, QList<int>{2});
        EXPECT_TRUE(caixas.isEmpty());
        EXPECT_EQ(LinhasParametros(), 1);
    }

    CasaTemporaria casa;
    QTemporaryDir config;
    QList<Passo> passos;
    QList<int> modos;
    QList<Caixa> caixas;
    QList<long> erros;
    std::function<int(const QString&, int)> responde;
};

} // namespace zorv::teste
