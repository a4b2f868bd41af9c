// The supplier form in the real main window: its counted code, field repetition, the checks
// with their focus, the person-type layout, the foundation date, the contacts grid, the name
// drawn in relief, the e-mail and home-page buttons and the refused delete.
#include <QDesktopServices>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include "Arquivos.h"
#include "FornecedoresTeste.h"
#include "GBotao.h"
#include "Numeros.h"
#include "ReportEngine.h"
#include "ReportSurface.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

using F = frmForneced;

// Collects the URLs that QDesktopServices::openUrl would otherwise hand to the desktop, so the
// tests can check what a button asked to open. Botoes::SetUp registers it for http, https and
// mailto. Q_OBJECT, the slot section and the moc include at the end of the file are what let the
// handler be called by the name "Abre".
class Receptor : public QObject {
    Q_OBJECT
public:
    // Every opened URL in call order, as text. The button tests compare it whole, so both order
    // and count matter.
    QStringList abertos;
public slots:
    // Keeps the URL exactly as it arrives, so any scheme or prefix added by the form shows up in
    // the comparison.
    void Abre(const QUrl& url) { abertos << url.toString(); }
};

// Lives at file level because DefineAvisoAbertura is given the plain function Avisa, which cannot
// carry state of its own. Botoes::SetUp empties it before each test.
QStringList g_avisos;
// Only the message text is kept; the second argument is ignored.
void Avisa(const QString& mensagem, const QString&) {
    g_avisos << mensagem;
}

// A separate subclass gives these tests their own suite name; it runs only on the SQLite engine,
// and NomeMotorTeste names the parameter.
class Fornecedores : public FornecedoresTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, Fornecedores, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Fornecedores, CodigoReservadoNaInclusaoDevolvidoNoCancelamentoConfirmadoAoSalvar) {
    Fornecedor("0000900", "ACME");
    ASSERT_TRUE(AbreFornecedores());
    // Only the first space-separated word of the window title is compared, so whatever follows it
    // in the title does not matter.
    EXPECT_EQ(forn->windowTitle().section(u' ', 0, 0), CarregaResString(14210));
    EXPECT_EQ(forn->vgSituacao(), SitVendo) << "opens viewing";
    EXPECT_EQ(Texto(F::CpNome)->text(), QStringLiteral("ACME"));
    ASSERT_EQ(forn->Tabs()->count(), 3);
    EXPECT_EQ(forn->Tabs()->tabText(2), CarregaResString(14217));

    // Starting an insert takes a code from the counter straight away, before anything is saved.
    Comando(CmdInclui);
    ASSERT_EQ(forn->vgSituacao(), SitIncluindo);
    const QString codigo = Texto(F::CpCodigo)->text();
    EXPECT_EQ(codigo.size(), 7);
    EXPECT_TRUE(Campo(F::CpCodigo)->Locked());
    // The counter text ends in "/1" while a code is held and in "/0" once it has been given back
    // or confirmed.
    EXPECT_TRUE(Contador("Fornecedores", "Código do fornecedor").endsWith(QStringLiteral("/1"))) << "reserved at once";
    Comando(CmdCancela);
    EXPECT_TRUE(Contador("Fornecedores", "Código do fornecedor").endsWith(QStringLiteral("/0"))) << "given back";

    // The code returned by the cancel is handed out again, so the second insert shows the same
    // seven-character code.
    Comando(CmdInclui);
    EXPECT_EQ(Texto(F::CpCodigo)->text(), codigo);
    // Typed in lower case; the SELECT below expects the upper-case "PECAS SUL", so the form
    // converts the name before storing it.
    Digita(F::CpNome, QStringLiteral("pecas sul"));
    Campo(F::CpTipoPessoa)->SetValue(clientes::kJuridica);
    Comando(CmdSalva);
    // If the save fails, the captured boxes and messages are printed so the failing check can be
    // seen.
    ASSERT_EQ(forn->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Nome fantasia/nome\" FROM \"Fornecedores\" WHERE \"Código do fornecedor\" = ?",
                     {codigo}),
              QStringList{QStringLiteral("PECAS SUL")});
    // After a save the whole counter text is the saved code followed by "/0".
    EXPECT_EQ(Contador("Fornecedores", "Código do fornecedor"), codigo + QStringLiteral("/0")) << "confirmed";
}

TEST_P(Fornecedores, RepeticaoMantemSoOEnderecoEnquantoLigada) {
    ASSERT_TRUE(AbreFornecedores());
    Comando(CmdInclui);
    // Fills every address and contact field so the test can tell which ones repetition carries
    // into the next insert.
    const std::pair<int, const char*> valores[] = {
        {F::CpNome, "ACME"},     {F::CpEndereco, "RUA A 10"}, {F::CpBairro, "CENTRO"}, {F::CpCidade, "LAGES"},
        {F::CpCep, "88500000"},  {F::CpFone, "4932221111"},   {F::CpCaixaPostal, "99"}};
    for (const auto& [campo, texto] : valores)
        Digita(campo, QString::fromUtf8(texto));
    // UF and person type are set through SetValue instead of being typed.
    Campo(F::CpUf)->SetValue(QStringLiteral("SC"));
    Campo(F::CpTipoPessoa)->SetValue(clientes::kJuridica);
    Comando(CmdSalva);
    ASSERT_EQ(forn->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();

    // Repetition is offered but starts switched off once a record has been saved.
    ASSERT_EQ(forn->vgRepeticao(), kFalso) << "offered, off";
    Comando(CmdRepeticao);
    ASSERT_EQ(forn->vgRepeticao(), kVerdadeiro);
    // The saved record's address fields, read before the new insert so they can be compared with
    // what it carries over.
    const QStringList endereco{Texto(F::CpEndereco)->text(), Texto(F::CpBairro)->text(),
                               Texto(F::CpCidade)->text(), Texto(F::CpUf)->text(), Texto(F::CpCep)->text()};
    Comando(CmdInclui);
    EXPECT_EQ((QStringList{Texto(F::CpEndereco)->text(), Texto(F::CpBairro)->text(), Texto(F::CpCidade)->text(),
                           Texto(F::CpUf)->text(), Texto(F::CpCep)->text()}),
              endereco);
    // Everything except digits and capital letters is removed first, so a field showing only its
    // separators or blanks still counts as empty.
    for (int i : {F::CpNome, F::CpFone, F::CpCaixaPostal, F::CpTipoPessoa})
        EXPECT_TRUE(Texto(i)->text().remove(QRegularExpression(QStringLiteral("[^0-9A-Z]"))).isEmpty()) << i;
    Comando(CmdCancela);

    // A second repetition command switches it off, and the next insert starts with the address
    // fields empty.
    Comando(CmdRepeticao);
    ASSERT_EQ(forn->vgRepeticao(), kFalso);
    Comando(CmdInclui);
    EXPECT_TRUE(Texto(F::CpEndereco)->text().isEmpty());
    EXPECT_TRUE(Texto(F::CpCidade)->text().isEmpty());
}

TEST_P(Fornecedores, ChecagensNaOrdemComOCampoFocadoEUmaSoChecagemDeDocumento) {
    ASSERT_TRUE(AbreFornecedores());
    Comando(CmdInclui);
    // One step of the check sequence: preenche changes the form, then a save must fail with
    // mensagem and leave the focus on campo.
    struct Passo {
        std::function<void()> preenche;
        const char* mensagem;
        int campo;
    };
    // The steps add up: each one fixes the fault the previous save reported and brings in the
    // next. This fixes the check order as name, document number, foundation date, then person
    // type.
    const Passo passos[] = {
        {[] {}, "Nome fantasia/nome não pode ser vazio!", F::CpNome},
        // No person type: the number goes through the CNPJ check (a valid CPF fails it).
        {[this] {
             Digita(F::CpNome, QStringLiteral("ACME"));
             Campo(F::CpCpfCnpj)->SetText(QStringLiteral("52998224725"));
         },
         "CNPJ inválido!", F::CpCpfCnpj},
        {[this] {
             Campo(F::CpCpfCnpj)->SetText(QString());
             Texto(F::CpFundacao)->setText(QStringLiteral("31/02/2020"));
         },
         "Campo DATA FUNDAÇÃO ilegal!", F::CpFundacao},
        {[this] { Texto(F::CpFundacao)->setText(QString()); }, "Tipo de pessoa não pode ser vazio!",
         F::CpTipoPessoa},
        // "FÍSICA" checks a CPF only: a valid CNPJ fails it.
        {[this] {
             Campo(F::CpTipoPessoa)->SetValue(clientes::kFisica);
             Campo(F::CpCpfCnpj)->SetText(QStringLiteral("11222333000181"));
         },
         "CPF inválido!", F::CpCpfCnpj},
    };
    for (const Passo& p : passos) {
        // Cleared on each pass so only the boxes raised by this save are searched.
        caixas.clear();
        p.preenche();
        Comando(CmdSalva);
        EXPECT_EQ(forn->vgSituacao(), SitIncluindo) << p.mensagem;
        EXPECT_TRUE(caixas.join(u'\n').contains(QString::fromUtf8(p.mensagem)))
            << p.mensagem << " / " << caixas.join(u'\n').toStdString();
        // The focus must land on the field's primary widget, not just anywhere in the form.
        EXPECT_EQ(Focado(), Campo(p.campo)->CtPriWidget())
            << p.mensagem << " " << (Focado() ? Focado()->objectName().toStdString() : "-");
    }
    // An empty number passes for either type.
    Campo(F::CpCpfCnpj)->SetText(QString());
    // The type is now FÍSICA with no number, so the save goes through and the form returns to
    // viewing.
    Comando(CmdSalva);
    EXPECT_EQ(forn->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    // A second supplier, this time JURÍDICA with no number, also saves; the count below expects
    // two rows.
    Comando(CmdInclui);
    Digita(F::CpNome, QStringLiteral("BETA"));
    Campo(F::CpTipoPessoa)->SetValue(clientes::kJuridica);
    Comando(CmdSalva);
    EXPECT_EQ(forn->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Fornecedores\""), QStringList{QStringLiteral("2")});
}

TEST_P(Fornecedores, TipoDePessoaMostraEEscondeRotulosERazaoSocialGuardandoValores) {
    ASSERT_TRUE(AbreFornecedores());
    Comando(CmdInclui);
    // isHidden reflects the widget's own hide flag, not its parents', so this holds even when the
    // form is not shown on screen.
    const auto visivel = [this](QWidget* w) { return w && !w->isHidden(); };
    QWidget* razao = Texto(F::CpRazaoSocial);
    // With no person type, labels 1, 2 and 3 and the company-name field are shown, and labels 13
    // and 14 stay hidden.
    EXPECT_TRUE(visivel(forn->Rotulo(1)) && visivel(forn->Rotulo(3)) && visivel(forn->Rotulo(2)) && visivel(razao));
    EXPECT_FALSE(visivel(forn->Rotulo(13)) || visivel(forn->Rotulo(14)));
    EXPECT_EQ(Campo(F::CpCpfCnpj)->Mask(), QStringLiteral("99.999.999/9999-99")) << "no type: CNPJ";

    Digita(F::CpNome, QStringLiteral("JOAO"));
    Digita(F::CpRazaoSocial, QStringLiteral("JOAO PECAS LTDA"));
    // Choosing FÍSICA swaps both groups of labels and switches the number mask from the CNPJ
    // layout to the CPF layout.
    Campo(F::CpTipoPessoa)->SetValue(clientes::kFisica);
    EXPECT_FALSE(visivel(forn->Rotulo(1)) || visivel(forn->Rotulo(3)) || visivel(forn->Rotulo(2)) || visivel(razao));
    EXPECT_TRUE(visivel(forn->Rotulo(13)) && visivel(forn->Rotulo(14)));
    EXPECT_EQ(forn->Rotulo(13)->text(), CarregaResString(14242));
    EXPECT_EQ(Campo(F::CpCpfCnpj)->Mask(), QStringLiteral("999.999.999-99"));
    // Hiding the company-name field leaves its text in place, and the save below stores it next to
    // the type.
    EXPECT_EQ(Texto(F::CpRazaoSocial)->text(), QStringLiteral("JOAO PECAS LTDA")) << "kept while hidden";
    Comando(CmdSalva);
    ASSERT_EQ(forn->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Razão social\" || '/' || \"Tipo de pessoa\" FROM \"Fornecedores\""),
              QStringList{QStringLiteral("JOAO PECAS LTDA/FÍSICA")});
    // Once saved, the record keeps the layout of its own person type.
    EXPECT_FALSE(visivel(razao)) << "the saved record keeps its layout";
}

TEST_P(Fornecedores, DataDeFundacaoDeHojeAoEntrarSoForaDaVisualizacao) {
    Fornecedor("0000001", "ACME");
    ASSERT_TRUE(AbreFornecedores());
    // While viewing, entering the date field does not fill it.
    Foca(F::CpFundacao);
    EXPECT_TRUE(Campo(F::CpFundacao)->Value().isNull() || Vazio(Campo(F::CpFundacao)->Value())) << "viewing";
    Comando(CmdInclui);
    // The focus goes elsewhere first so the date field is entered fresh, which is when it fills an
    // empty date with the session's current date.
    Foca(F::CpRamo);
    Foca(F::CpFundacao);
    EXPECT_EQ(Texto(F::CpFundacao)->text(), QStringLiteral("15/03/2024"));
    // Once a date is filled in, entering the field again leaves it as it is.
    Texto(F::CpFundacao)->setText(QStringLiteral("01/02/2003"));
    Foca(F::CpRamo);
    Foca(F::CpFundacao);
    EXPECT_EQ(Texto(F::CpFundacao)->text(), QStringLiteral("01/02/2003")) << "a filled date stays";
}

TEST_P(Fornecedores, GradeDeContatosVaziaNaInclusaoGravaOFornecedorAoTomarOFocoEChecaSuasLinhas) {
    ASSERT_TRUE(AbreFornecedores());
    Comando(CmdInclui);
    GListV* g = Contatos();
    // While the supplier exists only in the form, the contacts grid has no SQL source.
    EXPECT_TRUE(g->SQLSource().isEmpty()) << "closed while the supplier is new";
    Digita(F::CpNome, QStringLiteral("ACME"));
    Campo(F::CpTipoPessoa)->SetValue(clientes::kJuridica);
    const QString codigo = Texto(F::CpCodigo)->text();
    // The contacts grid is on tab 2. Giving it the focus saves the new supplier first, and then
    // binds the grid to that supplier's code.
    forn->Tabs()->setCurrentIndex(2);
    g->setFocus();
    // Lets the queued focus handling run before the form state is checked.
    QApplication::processEvents();
    ASSERT_EQ(forn->vgSituacao(), SitVendo) << "the supplier was saved first: " << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Fornecedores\" WHERE \"Código do fornecedor\" = ?", {codigo}),
              QStringList{QStringLiteral("1")});
    EXPECT_TRUE(g->SQLSource().contains(codigo)) << g->SQLSource().toStdString();

    // The last item is the grid's blank row for a new contact.
    const int nova = g->ItemCount() - 1;
    DigitaCelula(g, nova, 1, QStringLiteral("ana"));
    // Moving between cells checks nothing about the phones; only SaveEdit checks the whole row.
    g->SetCol(4);
    EXPECT_TRUE(mensagens.isEmpty()) << "a single cell is never refused for the phones";
    g->SaveEdit();
    // The row check stops at its first fault. It reports the empty phone and puts the cursor on
    // column 3, the phone column; the mobile fault on column 5 comes only on the next save.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Fone não pode ser vazio!"))) << mensagens[0].toStdString();
    EXPECT_EQ(g->Col(), 3);
    mensagens.clear();
    DigitaCelula(g, g->SelectedItem(), 3, QStringLiteral("4932221111"));
    g->SaveEdit();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Celular não pode ser vazio!"))) << mensagens[0].toStdString();
    EXPECT_EQ(g->Col(), 5);
    mensagens.clear();
    DigitaCelula(g, g->SelectedItem(), 5, QStringLiteral("49999991111"));
    g->SaveEdit();
    // Lets pending events run before the contacts table is read.
    QApplication::processEvents();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // The contact is stored in upper case and tied to the code of the supplier that was just
    // saved.
    EXPECT_EQ(Coluna("SELECT \"Código do fornecedor\" || '/' || \"Nome\" FROM \"Contatos fornecedor\""),
              QStringList{codigo + QStringLiteral("/ANA")});
}

// Relief: four dark-grey shadow copies 1 to 4 pixels right and down, an outline of four copies
// one pixel around in &H00C0C0, then the text in black, one pixel above the box at 15 twips a
// pixel. The reference is the same name drawn flat at the same place.
TEST_P(Fornecedores, NomeEmRelevoDesenhadoNasHorasCertasEVazioSemNome) {
    // This supplier is on screen when the form opens, so its name is already drawn in the relief
    // box.
    Fornecedor("0000001", "WAM");
    ASSERT_TRUE(AbreFornecedores());
    // The box's background colour. The "empty" check below compares every pixel with it.
    const QRgb fundo = forn->pic3D()->palette().color(forn->pic3D()->backgroundRole()).rgb();
    // Converting to RGB32 makes pixel reads and whole-image comparisons independent of the
    // pixmap's own format.
    const auto figura = [this] { return forn->pic3D()->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage img = figura();
    ASSERT_EQ(img.size(), QSize(477, 36));

    // The reference starts white and gets the same name drawn flat in black, with the same font,
    // through the report surface.
    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    {
        std::unique_ptr<ReportSurface> s = ReportSurface::Dispositivo(ref);
        s->Fonte.nome = QStringLiteral("Liberation Sans");
        s->Fonte.tamanho = 18;
        s->Fonte.negrito = true;
        s->Fonte.peso = 700;
        QString semAtributos;
        // Arguments ImprimeItem takes by reference; their values are not used afterwards.
        int exporta = -1, tipo = 0, procura = 0;
        ImprimeItem(QStringLiteral("WAM"), 0, -15, semAtributos, s.get(), QString(), exporta, tipo, procura);
        s->Termina();
    }
    const QRect caixa = ref.rect();
    // cheio marks reference pixels that are pure black, meaning fully inside the flat text; livre
    // marks pixels outside the box or pure white.
    const auto cheio = [&](int x, int y) { return caixa.contains(x, y) && qGray(ref.pixel(x, y)) == 0; };
    const auto livre = [&](int x, int y) { return !caixa.contains(x, y) || ref.pixel(x, y) == qRgb(255, 255, 255); };
    int texto = 0, textoOk = 0, contorno = 0, contornoOk = 0, sombra = 0, sombraOk = 0;
    // Each pixel is sorted into text, outline or shadow by the reference, and then checked against
    // the colour expected in the relief.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (cheio(x, y)) {
                ++texto;
                textoOk += p == qRgb(0, 0, 0);
            }
            // Left of the text: the outline, blended only with the text's own edge (both have no
            // blue and equal red and green).
            if (cheio(x + 1, y) && qGray(ref.pixel(x, y)) >= 128) {
                ++contorno;
                contornoOk += qBlue(p) == 0 && qAbs(qRed(p) - qGreen(p)) <= 1 && qRed(p) >= 90;
            }
            // The shadow's farthest copy sits 4 pixels right and down. A pixel is only tested when
            // every neighbour is clear of text in the reference, so edge blending cannot change
            // its colour.
            if (cheio(x - 4, y - 4) && livre(x, y) && livre(x - 1, y) && livre(x + 1, y) && livre(x, y - 1) &&
                livre(x, y + 1)) {
                ++sombra;
                sombraOk += p == qRgb(0x40, 0x40, 0x40);
            }
        }
    // The lower bounds stop the equality checks from passing on an empty sample.
    EXPECT_GT(texto, 50);
    EXPECT_EQ(textoOk, texto);
    EXPECT_GT(contorno, 10);
    EXPECT_EQ(contornoOk, contorno);
    EXPECT_GT(sombra, 10);
    EXPECT_EQ(sombraOk, sombra);

    // True only when every pixel is the background colour, meaning nothing was drawn.
    const auto vazia = [&] {
        const QImage i = figura();
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                if (i.pixel(x, y) != fundo) return false;
        return true;
    };
    Comando(CmdInclui);
    EXPECT_TRUE(vazia()) << "an empty name leaves the box empty";
    Digita(F::CpNome, QStringLiteral("WAM"));
    EXPECT_TRUE(vazia()) << "typing alone does not draw";
    // Leaving the name field draws it, and the result matches the image of the saved record with
    // the same name.
    Foca(F::CpEndereco);
    EXPECT_EQ(figura(), img) << "leaving the field draws the name as typed";
    // Cancelling goes back to the saved record, which is drawn again when it is shown.
    Comando(CmdCancela);
    EXPECT_EQ(figura(), img) << "each record shown is drawn";
}

// Fixture for the e-mail and home-page buttons. URL opening is sent to receptor, and the opening
// warning is sent to Avisa.
class Botoes : public FornecedoresTeste {
protected:
    void SetUp() override {
        FornecedoresTeste::SetUp();
        for (const char* esquema : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &receptor, "Abre");
        // The previous warning hook is kept so TearDown can put it back.
        anterior = DefineAvisoAbertura(&Avisa);
        g_avisos.clear();
    }
    void TearDown() override {
        // Undoes SetUp before the base TearDown runs, so no handler or hook outlives the test.
        for (const char* esquema : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
        DefineAvisoAbertura(anterior);
        FornecedoresTeste::TearDown();
    }
    void Enderecos(const QString& email, const QString& pagina) {
        // Has no WHERE, so it changes every supplier row.
        Sql(QStringLiteral("UPDATE \"Fornecedores\" SET \"E-mail\" = ?, \"Home-page\" = ?"), {email, pagina});
    }
    void Clica(GBotao* b) {
        // The buttons are on tab 1, so that tab is shown before the click.
        forn->Tabs()->setCurrentIndex(1);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    Receptor receptor;
    AvisoAbertura anterior = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, Botoes, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Botoes, EmailEPaginaVendoEEditandoSoEnderecosDaWeb) {
    Fornecedor("0000001", "ACME");
    Enderecos(QStringLiteral("vendas@acme.com.br"), QStringLiteral("www.acme.com.br"));
    ASSERT_TRUE(AbreFornecedores());
    Clica(forn->BotaoEmail());
    Clica(forn->BotaoPagina());
    EXPECT_EQ(receptor.abertos,
              (QStringList{QStringLiteral("mailto:vendas@acme.com.br"), QStringLiteral("http://www.acme.com.br")}))
        << "while viewing";

    receptor.abertos.clear();
    Comando(CmdPaltera);
    // In edit mode the buttons use what the fields show, not what is stored.
    Digita(F::CpHomePage, QStringLiteral("https://loja.acme.com.br/pecas"));
    Digita(F::CpEmail, QString());
    Clica(forn->BotaoPagina());
    Clica(forn->BotaoEmail());
    // An https address is kept as it is. An empty e-mail still opens a bare "mailto:" and raises
    // no warning.
    EXPECT_EQ(receptor.abertos,
              (QStringList{QStringLiteral("https://loja.acme.com.br/pecas"), QStringLiteral("mailto:")}))
        << "while editing, what the fields show";
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(u'\n').toStdString();
    Comando(CmdCancela);

    // Stored texts from another workstation that name something else are refused.
    receptor.abertos.clear();
    Enderecos(QStringLiteral("a@b.com?attach=/etc/passwd"), QStringLiteral("file:///etc/passwd"));
    // Moving to the last record and repositioning reloads it, so the changed stored values are
    // what is shown.
    Comando(CmdUltimo);
    forn->Reposition(true, true);
    Clica(forn->BotaoEmail());
    Clica(forn->BotaoPagina());
    // The e-mail with a query and the file-scheme page are both refused. Nothing is opened, and
    // each click gives warning 73.
    EXPECT_TRUE(receptor.abertos.isEmpty()) << receptor.abertos.join(u' ').toStdString();
    EXPECT_EQ(g_avisos, (QStringList{CarregaResString(73), CarregaResString(73)}));
}

TEST_P(Fornecedores, ExclusaoRecusadaComNotaOuContaEPermitidaSemElasLevandoOsContatos) {
    Fornecedor("0000001", "ACME");
    Sql("INSERT INTO \"Contatos fornecedor\" (\"Código do fornecedor\", \"Nome\") VALUES ('0000001', 'ANA')");
    // Inserts a payable that points at the supplier; the delete must be refused while it exists.
    Sql("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Código do fornecedor\") VALUES ('00000001', "
        "'0000001')");
    ASSERT_TRUE(AbreFornecedores());
    // Answers Yes to the delete confirmation, so any refusal comes from the dependency check.
    resposta = RESPOSTA_SIM;
    Comando(CmdExclui);
    EXPECT_TRUE(mensagens.join(u'\n').contains(CarregaResString(14211))) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Fornecedores\""), QStringList{QStringLiteral("1")});

    Sql("DELETE FROM \"Contas a pagar\"");
    Sql("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\") VALUES ('00000001', "
        "'0000001')");
    mensagens.clear();
    // Opening the menu entry again returns the same form instance and reloads it.
    ASSERT_EQ(AbrePeloMenu<frmForneced>("Menu_309(5)"), forn);
    Comando(CmdExclui);
    EXPECT_TRUE(mensagens.join(u'\n').contains(CarregaResString(14211))) << "an invoice also holds it";
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Fornecedores\""), QStringList{QStringLiteral("1")});

    Sql("DELETE FROM \"Nota de entrada\"");
    ASSERT_EQ(AbrePeloMenu<frmForneced>("Menu_309(5)"), forn);
    // With no payable and no invoice left, the delete goes through and removes the supplier's
    // contacts with it.
    Comando(CmdExclui);
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Fornecedores\""), QStringList{QStringLiteral("0")})
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Contatos fornecedor\""), QStringList{QStringLiteral("0")});
}

} // namespace

#include "test_frmforneced.moc"
