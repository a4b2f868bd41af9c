// The customer form in the real main window: its key, its checks and their focus, the question
// on leaving an invalid document number, the mask that follows the person type, the entry
// defaults, the pictures, the opening record and the refused delete.
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <functional>

#include "ClientesTeste.h"
#include "GBotao.h"
#include "GCpMM.h"
#include "Permissoes.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

using Clientes = ClientesTeste;
// The customer fixture runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(SQLite, Clientes, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// With two customers stored, the form opens viewing the last one, 00000002 BETO, with five tabs
// and no message raised.
TEST_P(Clientes, AbreNoUltimoClienteComSeusTextos) {
    Cliente("00000001", "ANA");
    Cliente("00000002", "BETO");
    ASSERT_TRUE(Abre());
    // Only the title's first word is compared with the resource text.
    EXPECT_EQ(form->windowTitle().section(u' ', 0, 0), CarregaResString(13620));
    EXPECT_EQ(Texto(frmClientes::CpCodigo)->text(), QStringLiteral("00000002"));
    EXPECT_EQ(Texto(frmClientes::CpNome)->text(), QStringLiteral("BETO"));
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    ASSERT_EQ(form->Tabs()->count(), 5);
    EXPECT_EQ(form->Tabs()->tabText(4), CarregaResString(13651));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// An empty table still opens viewing, with blank fields, not inserting.
TEST_P(Clientes, SemClientesAbreVazio) {
    ASSERT_TRUE(Abre());
    EXPECT_EQ(Texto(frmClientes::CpNome)->text(), QString());
    EXPECT_EQ(form->vgSituacao(), SitVendo);
}

TEST_P(Clientes, CodigoReservadoNaInclusaoDevolvidoNoCancelamentoConfirmadoAoSalvar) {
    ASSERT_TRUE(Abre());
    // Starting a new record takes a code at once: the counter's pending count reads 1 before
    // anything is saved.
    Comando(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    const QString codigo = Texto(frmClientes::CpCodigo)->text();
    // Codes are eight characters long, like the 00000001 the other tests store.
    EXPECT_EQ(codigo.size(), 8);
    // Contador returns value and pending joined by a slash, so an ending of /1 means one reserved
    // code.
    EXPECT_TRUE(Contador("Clientes", "Código do cliente").endsWith(QStringLiteral("/1")))
        << "reserved at once";
    // Cancelling gives the reservation back: pending returns to 0, and the same code is offered on
    // the next insert.
    Comando(CmdCancela);
    EXPECT_TRUE(Contador("Clientes", "Código do cliente").endsWith(QStringLiteral("/0"))) << "given back";

    Comando(CmdInclui);
    EXPECT_EQ(Texto(frmClientes::CpCodigo)->text(), codigo) << "the code given back comes again";
    Digita(frmClientes::CpNome, QStringLiteral("carla"));
    // The person type is set straight to JURÍDICA; the name typed as carla is stored upper-cased
    // as CARLA.
    Campo(frmClientes::CpTipoPessoa)->SetValue(clientes::kJuridica);
    Comando(CmdSalva);
    EXPECT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Nome do cliente\" || '/' || \"Tipo de pessoa\" FROM \"Clientes\" WHERE "
                     "\"Código do cliente\" = ?",
                     {codigo}),
              QStringList{QStringLiteral("CARLA/JURÍDICA")});
    // After the save the counter's value equals the saved code and nothing is pending.
    EXPECT_EQ(Contador("Clientes", "Código do cliente"), codigo + QStringLiteral("/0"));
}

TEST_P(Clientes, ChecagensNaOrdemComOCampoFocado) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    // Each step fills something in, saves, and names the message expected and the field that must
    // then hold the focus.
    struct Passo {
        std::function<void()> preenche;
        const char* mensagem;
        int campo;
    };
    // The order matters: each step mends the previous refusal and brings on the next check, from
    // person type through name and birth date to the two document numbers.
    const Passo passos[] = {
        // The new record put the focus in the person type, which took "FÍSICA"; emptied again.
        {[this] { Texto(frmClientes::CpTipoPessoa)->setText(QString()); },
         "Tipo de pessoa não pode ser vazio!", frmClientes::CpTipoPessoa},
        // The refusal gave the keyboard back to the empty person type, left empty: "F" picks
        // "FÍSICA".
        {[this] {
             EXPECT_EQ(Campo(frmClientes::CpTipoPessoa)->Text(), QString());
             Digita(frmClientes::CpTipoPessoa, QStringLiteral("F"));
             EXPECT_EQ(Campo(frmClientes::CpTipoPessoa)->Text(), QStringLiteral("FÍSICA"));
         },
         "Nome do cliente não pode ser vazio!", frmClientes::CpNome},
        {[this] {
             Digita(frmClientes::CpNome, QStringLiteral("ANA"));
             // 31/02 is not a real day, so the birth date is refused.
             Texto(frmClientes::CpNascimento)->setText(QStringLiteral("31/02/2020"));
         },
         "Campo DATA DE NASCIMENTO ilegal!", frmClientes::CpNascimento},
        {[this] {
             Texto(frmClientes::CpNascimento)->setText(QString());
             // Refused as a CPF while the type is FÍSICA.
             Campo(frmClientes::CpCpfCnpj)->SetText(QStringLiteral("52998224726"));
         },
         "Cpf_ou_cnpj inválido!", frmClientes::CpCpfCnpj},
        {[this] {
             // With the type JURÍDICA the number is checked as a CNPJ; this one is refused, and
             // the one set after the loop, differing only in its last digit, passes.
             Campo(frmClientes::CpTipoPessoa)->SetValue(clientes::kJuridica);
             Campo(frmClientes::CpCpfCnpj)->SetText(QStringLiteral("11222333000182"));
         },
         "CNPJ inváliddo!", frmClientes::CpCpfCnpj},
    };
    for (const Passo& p : passos) {
        // Boxes are cleared per step, so the message check only sees this save's boxes.
        caixas.clear();
        p.preenche();
        Comando(CmdSalva);
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << p.mensagem;
        EXPECT_TRUE(caixas.join(u'\n').contains(QString::fromUtf8(p.mensagem)))
            << p.mensagem << " / " << caixas.join(u'\n').toStdString();
        // The focus is compared with the field's first widget, where the refusal put the keyboard.
        EXPECT_EQ(Focado(), Campo(p.campo)->CtPriWidget())
            << p.mensagem << " " << (Focado() ? Focado()->objectName().toStdString() : "-");
    }
    EXPECT_EQ(Campo(frmClientes::CpTipoPessoa)->Text(), clientes::kJuridica);
    Campo(frmClientes::CpCpfCnpj)->SetText(QStringLiteral("11222333000181"));
    Comando(CmdSalva);
    EXPECT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
}

TEST_P(Clientes, NumeroVazioPassaNosDoisTipos) {
    ASSERT_TRUE(Abre());
    // An empty document number passes under both person types, so both saves go through and leave
    // two rows.
    for (const QString& tipo : {clientes::kFisica, clientes::kJuridica}) {
        Comando(CmdInclui);
        Digita(frmClientes::CpNome, QStringLiteral("SEM DOCUMENTO"));
        Campo(frmClientes::CpTipoPessoa)->SetValue(tipo);
        Comando(CmdSalva);
        EXPECT_EQ(form->vgSituacao(), SitVendo) << tipo.toStdString() << caixas.join(u'\n').toStdString();
    }
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Clientes\""), QStringList{QStringLiteral("2")});
}

TEST_P(Clientes, SairDeUmCpfInvalidoPergunta) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    Digita(frmClientes::CpNome, QStringLiteral("ANA"));
    Campo(frmClientes::CpTipoPessoa)->SetValue(clientes::kFisica);
    Digita(frmClientes::CpCpfCnpj, QStringLiteral("52998224726"));
    caixas.clear();
    // The question on leaving is answered No first, so the focus must stay on the number.
    resposta = RESPOSTA_NAO;
    // A Tab-reason focus change runs the leave check; this box's text uses CRLF pairs before the
    // resource text.
    Texto(frmClientes::CpEndereco)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0], QStringLiteral("276 Cpf_ou_cnpj inválido!\r\n\r\n") + CarregaResString(82));
    EXPECT_EQ(Focado(), Texto(frmClientes::CpCpfCnpj)) << "No keeps the focus";

    // Another window taking the focus asks nothing.
    QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // A focus-out with the active-window reason stands for another window taking the focus and
    // must raise no second box.
    QApplication::sendEvent(Texto(frmClientes::CpCpfCnpj), &saida);
    EXPECT_EQ(caixas.size(), 1);

    // Yes lets the focus move on, and the invalid number stays, shown with the CPF mask.
    resposta = RESPOSTA_SIM;
    Texto(frmClientes::CpEndereco)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(caixas.size(), 2);
    EXPECT_EQ(Focado(), Texto(frmClientes::CpEndereco)) << "Yes lets the focus go";
    EXPECT_EQ(Texto(frmClientes::CpCpfCnpj)->text(), QStringLiteral("529.982.247-26")) << "the number stays";

    caixas.clear();
    // Saving still refuses the number and puts the focus back on it.
    Comando(CmdSalva);
    EXPECT_TRUE(caixas.join(u'\n').contains(QStringLiteral("Cpf_ou_cnpj inválido!")))
        << caixas.join(u'\n').toStdString();
    EXPECT_EQ(form->vgSituacao(), SitIncluindo);
    EXPECT_EQ(Focado(), Texto(frmClientes::CpCpfCnpj));

    // A valid number leaves without a word.
    caixas.clear();
    // Differs from the refused number only in its last digit.
    Digita(frmClientes::CpCpfCnpj, QStringLiteral("52998224725"));
    Texto(frmClientes::CpEndereco)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
}

// The mask follows the person type: the CPF mask for FÍSICA, the CNPJ mask for JURÍDICA, and the
// CNPJ mask as well when the type is empty.
TEST_P(Clientes, MascaraSegueOTipoDePessoaEReformataONumero) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    Campo(frmClientes::CpTipoPessoa)->SetValue(clientes::kFisica);
    EXPECT_EQ(Campo(frmClientes::CpCpfCnpj)->Mask(), QStringLiteral("999.999.999-99"));
    Digita(frmClientes::CpCpfCnpj, QStringLiteral("11222333000181"));
    // A 14-digit number typed under the 11-digit CPF mask; the text shown is kept to compare after
    // the switch.
    const QString comoCpf = Texto(frmClientes::CpCpfCnpj)->text();
    Campo(frmClientes::CpTipoPessoa)->SetValue(clientes::kJuridica);
    EXPECT_EQ(Campo(frmClientes::CpCpfCnpj)->Mask(), QStringLiteral("99.999.999/9999-99"));
    EXPECT_NE(Texto(frmClientes::CpCpfCnpj)->text(), comoCpf);
    // After the switch the text is the CNPJ mask applied to what the CPF mask had shown.
    EXPECT_EQ(Texto(frmClientes::CpCpfCnpj)->text(), Campo(frmClientes::CpCpfCnpj)->FormatText(comoCpf));
    Campo(frmClientes::CpTipoPessoa)->SetValue(QString());
    EXPECT_EQ(Campo(frmClientes::CpCpfCnpj)->Mask(), QStringLiteral("99.999.999/9999-99"))
        << "empty type: CNPJ";
}

TEST_P(Clientes, PadroesAoEntrarSoForaDaVisualizacao) {
    // Stored with an empty person type, so viewing shows an empty field that a default could fill.
    Cliente("00000001", "ANA", "");
    ASSERT_TRUE(Abre());
    // Entering the birth date and then the person type with the Tab reason while viewing must fill
    // nothing.
    Texto(frmClientes::CpNascimento)->setFocus(Qt::TabFocusReason);
    Texto(frmClientes::CpTipoPessoa)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Texto(frmClientes::CpTipoPessoa)->text(), QString()) << "viewing: no default";
    Comando(CmdInclui);
    Texto(frmClientes::CpNascimento)->setFocus(Qt::TabFocusReason);
    // While inserting, entering the empty birth date fills in the day of the fixture's pinned
    // clock.
    EXPECT_EQ(Texto(frmClientes::CpNascimento)->text(), QStringLiteral("15/03/2024"));
    Texto(frmClientes::CpTipoPessoa)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Texto(frmClientes::CpTipoPessoa)->text(), clientes::kFisica);
    // A filled field keeps its value.
    Texto(frmClientes::CpTipoPessoa)->setText(clientes::kJuridica);
    Texto(frmClientes::CpNome)->setFocus(Qt::TabFocusReason);
    Texto(frmClientes::CpTipoPessoa)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Texto(frmClientes::CpTipoPessoa)->text(), clientes::kJuridica);
}

TEST_P(Clientes, FotosGravadasELidasByteAByteSoEditaveisNaInclusaoOuEdicao) {
    Cliente("00000001", "ANA");
    ASSERT_TRUE(Abre());
    // Three picture fields, each with its button, stay disabled while viewing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(form->mmCampo(i)->isEnabled()) << i;
        EXPECT_FALSE(form->Botao(i)->isEnabled()) << i;
    }
    Comando(CmdPaltera);
    // The modify command on a viewed record turns editing on, and the pictures and buttons follow
    // it.
    ASSERT_EQ(form->vgAlterar(), kVerdadeiro);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(form->mmCampo(i)->isEnabled()) << i;
        EXPECT_TRUE(form->Botao(i)->isEnabled()) << i;
    }
    // A 4x3 red PNG with one blue pixel, saved and read back as bytes, so the stored picture can
    // be compared byte for byte.
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    imagem.setPixel(1, 1, qRgb(0, 0, 255));
    const QString arquivo = casa.Arquivo(QStringLiteral("foto.png"));
    ASSERT_TRUE(imagem.save(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Loading a file into picture 1 puts the form into editing.
    form->mmCampo(1)->DisplayMidia(arquivo);
    EXPECT_EQ(form->vgSituacao(), SitAlterando) << "a new picture starts the edit";
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo)
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();

    Comando(CmdPaltera);
    // The same command again turns editing off and the pictures are disabled; a new record enables
    // them.
    ASSERT_EQ(form->vgAlterar(), kFalso);
    EXPECT_FALSE(form->mmCampo(0)->isEnabled());
    Comando(CmdInclui);
    EXPECT_TRUE(form->mmCampo(0)->isEnabled()) << "inserting";
    EXPECT_TRUE(form->Botao(0)->isEnabled()) << "inserting";
    Comando(CmdCancela);

    // Read back in a fresh form.
    Reabre();
    ASSERT_TRUE(form);
    const QString copia = casa.Arquivo(QStringLiteral("copia.png"));
    ASSERT_TRUE(form->mmCampo(1)->ExportMedia(copia));
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), bytes);
    // Only picture 1 was set; the two columns queried here stay NULL for the one customer.
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Clientes\" WHERE \"Foto\" IS NULL AND \"Documento 2\" IS NULL"),
              QStringList{QStringLiteral("1")});
}

TEST_P(Clientes, ExclusaoRecusadaComDocumentosEPermitidaSemElesLevandoOsVeiculos) {
    Cliente("00000001", "ANA");
    Cliente("00000002", "BETO");
    // A vehicle and a budget both point at customer 00000002, the one the form opens on.
    Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") VALUES "
        "('00000002', 'AAA1111')");
    Sql("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Código do cliente\") VALUES ('00000001', "
        "'00000002')");
    ASSERT_TRUE(Abre());
    // Yes is queued for the delete question; the budget must still block the delete with a
    // message.
    resposta = RESPOSTA_SIM;
    Comando(CmdExclui);
    EXPECT_TRUE(mensagens.join(u'\n').contains(CarregaResString(13621)))
        << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Clientes\""), QStringList{QStringLiteral("2")});

    // Budget removed; only the vehicle still points at the customer.
    Sql("DELETE FROM \"Orçamento\"");
    caixas.clear();
    // The error window took the activation; the user comes back to the form.
    ASSERT_EQ(AbrePeloMenu<frmClientes>("Menu_309(4)"), form);
    Comando(CmdExclui);
    EXPECT_EQ(Coluna("SELECT \"Código do cliente\" FROM \"Clientes\""),
              QStringList{QStringLiteral("00000001")})
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    // The delete also removed the customer's vehicle.
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Veiculos do cliente\""), QStringList{QStringLiteral("0")});
}

} // namespace
