// The road of one save with the program's key counters (SYS~Sequencial) behind the form, on
// SQLite and on PostgreSQL: the reservation confirmed by the save, given back by a cancel, left
// pending by a save that fails after writing; and a process killed while it saves.
#include "CadastroPrograma.h"
#include "ComandosCadastro.h"
#include "SalvamentoTeste.h"
#include "ServicosCadastro.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr long kChaveDuplicada = 3022;
constexpr int kGrupoSupervisor = 11166;

// The counter of the clients' key: its value as a number and its pending reservations.
struct Contador {
    int valor = 0;
    int pendentes = 0;
    bool operator==(const Contador&) const = default;
};

void PrintTo(const Contador& c, std::ostream* os) {
    *os << "valor " << c.valor << ", pendentes " << c.pendentes;
}

class SalvaComContadores : public SalvamentoTeste {
protected:
    void SetUp() override {
        SalvamentoTeste::SetUp();
        if (IsSkipped()) return;
        cadastro.reset();
        DefineCadastro(&CadastroDoPrograma());
        // The rights come from the program's service too: logged in as the supervisor.
        grupo = sessao().g_grupo;
        sessao().g_grupo = CarregaResString(kGrupoSupervisor).toUpper();
    }
    void TearDown() override {
        sessao().g_grupo = grupo;
        DefineCadastro(nullptr);
        SalvamentoTeste::TearDown();
    }
    Contador DosClientes() {
        QSqlQuery q = banco->Execute(
            QStringLiteral("SELECT \"SYS~Valor\", \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = "
                           "'Clientes' AND \"SYS~Campo\" = 'Código do cliente' AND \"SYS~Chave\" = ' '"),
            true);
        return q.next() ? Contador{q.value(0).toInt(), q.value(1).toInt()} : Contador{};
    }
    QString grupo;
};

TEST_P(SalvaComContadores, InclusaoConfirmaAReservaECancelarADevolve) {
    AbreForm();
    IncluiRegistro(form);
    const QString chave = form->Chave();
    EXPECT_EQ(chave, "00000001") << "a new counter starts at its increment, padded to the mask";
    EXPECT_EQ(DosClientes(), (Contador{1, 1}));
    Digita(1, "CAIO");
    SalvaDados(form, coluna);
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(erros, QList<long>());
    EXPECT_EQ(Cliente("Nome do cliente", chave), "CAIO");
    EXPECT_EQ(Dependentes(), QStringList{"CLI" + chave + ":CAIO"});
    EXPECT_EQ(DosClientes(), (Contador{1, 0})) << "the save confirmed the reservation";

    IncluiRegistro(form);
    EXPECT_EQ(form->Chave(), "00000002");
    Digita(1, "DORA");
    CancelaAlteracoes(form);
    EXPECT_EQ(DosClientes(), (Contador{1, 0})) << "the reserved key is given back";
    EXPECT_EQ(form->Texto(1)->text(), "CAIO") << "the stored record shows again";
    EXPECT_EQ(Cliente("Nome do cliente", "00000002"), QString());
    IncluiRegistro(form);
    EXPECT_EQ(form->Chave(), "00000002") << "and handed out again";
    CancelaAlteracoes(form);

    Digita(1, "CAIO II");
    CancelaAlteracoes(form);
    EXPECT_EQ(form->Texto(1)->text(), "CAIO");
    EXPECT_EQ(DosClientes(), (Contador{1, 0})) << "cancelling an edit gives nothing back";
}

// A failure after the record was written leaves neither it nor its dependent row, and the
// reservation pending.
struct FalhaDepoisDaGravacao {
    const char* nome;
    // Run once the key is reserved, before the save.
    std::function<void(const QString& chave)> prepara;
    QList<long> erros;
};

TEST_P(SalvaComContadores, FalhaNoQueORegistroGeraNaoDeixaNadaGravado) {
    const FalhaDepoisDaGravacao casos[] = {
        {"codigo 2",
         [this](const QString& chave) {
             Sql("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Cod~lan\") VALUES (?, ?)",
                 {chave, "OUTRA"});
         },
         {kChaveDuplicada}},
        // The counters' table is gone inside the save's transaction: the confirmation tries
        // its ten times and shows its error, then the save shows it too and rolls back.
        {"codigo 25",
         [this](const QString&) {
             form->aoExecutar = [this](int codigo) {
                 if (codigo == ExConfirmaChave) Sql("DROP TABLE \"SYS~Sequencial\"");
             };
         },
         {}},
    };
    AbreForm();
    for (const FalhaDepoisDaGravacao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        IncluiRegistro(form);
        const QString chave = form->Chave();
        const Contador reservado = DosClientes();
        caso.prepara(chave);
        Digita(1, "EVA");
        SalvaDados(form, coluna);
        form->aoExecutar = nullptr;
        if (caso.erros.isEmpty()) {
            ASSERT_EQ(erros.size(), 2);
            EXPECT_EQ(erros[0], erros[1]) << "the save shows the confirmation's error";
        } else {
            EXPECT_EQ(erros, caso.erros);
        }
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << "the form keeps its state";
        EXPECT_EQ(form->Texto(1)->text(), "EVA") << "and its values";
        EXPECT_EQ(Cliente("Nome do cliente", chave), QString()) << "the record was rolled back";
        EXPECT_FALSE(Dependentes().contains("CLI" + chave + ":EVA"));
        EXPECT_EQ(DosClientes(), reservado) << "the reservation stays pending";
        EXPECT_EQ(banco->TransactionCount(), 0);
        CancelaAlteracoes(form);
        EXPECT_EQ(DosClientes(), (Contador{reservado.valor - 1, reservado.pendentes - 1}));
        Sql("DELETE FROM \"Contas a receber\"");
    }
}

// A process inserting records through the form with the program's counters is killed at
// random moments: every record has its dependent row and no dependent row is alone; the
// counter confirmed exactly the saved keys, and is past every key in use.
TEST_P(SalvaComContadores, ProcessoMortoNoMeioDoSalvamentoDeixaTudoOuNada) {
    const int salvos = MataDuranteInclusoes(100, {{QStringLiteral("contadores")}});
    const QStringList clientes = ClientesNovos();
    EXPECT_EQ(Dependentes(), DependentesEsperados(clientes));
    const Contador c = DosClientes();
    EXPECT_EQ(c.valor - c.pendentes, clientes.size()) << c.valor << " reserved, " << c.pendentes << " pending";
    if (!clientes.isEmpty()) EXPECT_LE(clientes.last().toInt(), c.valor);
    EXPECT_GE(clientes.size(), salvos) << "every save reported done is there";
    EXPECT_GT(salvos, 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, SalvaComContadores, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
