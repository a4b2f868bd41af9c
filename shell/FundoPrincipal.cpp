/*
 * Sets the MDI area's background tile, a texture and a watermark, each either a built-in resource
 * picture or an image file whose path is stored in the INI. The file path is kept under the
 * section from Secao, with the user's name as the key. DefinePanoFundo handles the menu choices:
 * it writes the INI first and then loads the picture. AplicaPadrao puts both built-in pictures in
 * place, and AplicaFundosUsuario then loads the stored files over them. Carrega is where a file
 * becomes a picture; it reports unreadable files so the caller can erase the INI entry.
 */
#include "FundoPrincipal.h"

#include <QFileInfo>
#include <QImage>

#include "Contexto.h"
#include "GAreaMDI.h"
#include "Ini.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "cCommonDialog.h"

namespace zorv {

namespace {

constexpr int kTexturaPadrao = 6;
constexpr int kMarcaPadrao = 7;

// Used when no EscolheArquivo was set; the caller treats an empty name as no choice.
QString EscolhePeloDialogo() {
    cCommonDialog dialogo;
    dialogo.Filter(QStringLiteral("Arquivos de imagem|*.bmp;*.gif;*.jpg"));
    dialogo.ShowOpen();
    return dialogo.filename();
}

} // namespace

QString FundoPrincipal::Secao(int qual) {
    return qual == Textura ? QStringLiteral("PANO DE FUNDO") : QStringLiteral("MARCA D'AGUA");
}

// A null QImage, from a missing or unreadable file, returns false and leaves the tile's current
// picture untouched.
bool FundoPrincipal::Carrega(int qual, const QString& caminho) {
    const QImage imagem(caminho);
    if (imagem.isNull()) return false;
    cPicTile& tile = area_->Fundo().Tile();
    if (qual == Textura) tile.SetPicture(imagem);
    else tile.SetTransPicture(imagem);
    return true;
}

void FundoPrincipal::DefinePanoFundo(int tipo, int qual, const QString& usuario) {
    cPicTile& tile = area_->Fundo().Tile();
    if (tipo == Padrao) {
        const QImage padrao = CarregaResPicture(qual == Textura ? kTexturaPadrao : kMarcaPadrao).toImage();
        if (qual == Textura) tile.SetPicture(padrao);
        else tile.SetTransPicture(padrao);
        // Choosing the standard clears the user's stored entry, so AplicaFundosUsuario leaves the
        // standard picture in place next time.
        GravaIni(Secao(qual), usuario, QString(), ctx().g_ini);
    } else {
        const QString arquivo = EscolheArquivo ? EscolheArquivo() : EscolhePeloDialogo();
        if (arquivo.isEmpty()) return;
        GravaIni(Secao(qual), usuario, arquivo, ctx().g_ini);
        // The name is stored before loading, and a file QImage cannot read erases it again; the
        // refresh below still runs, showing the previous picture.
        if (!Carrega(qual, arquivo)) GravaIni(Secao(qual), usuario, QString(), ctx().g_ini);
    }
    area_->Fundo().Refresh();
    area_->viewport()->update();
}

void FundoPrincipal::AplicaPadrao() {
    cPicTile& tile = area_->Fundo().Tile();
    tile.SetPicture(CarregaResPicture(kTexturaPadrao).toImage());
    tile.SetTransPicture(CarregaResPicture(kMarcaPadrao).toImage());
}

void FundoPrincipal::AplicaFundosUsuario(const QString& usuario) {
    // With no user name there is no INI key to read, so nothing changes.
    if (usuario.isEmpty()) return;
    for (int qual : {Textura, MarcaDagua}) {
        const QString arquivo = LeIni(Secao(qual), usuario, ctx().g_ini);
        // Entries that are empty or name a missing file are skipped, leaving whatever picture is
        // already set, normally the one from AplicaPadrao.
        if (!arquivo.isEmpty() && QFileInfo::exists(arquivo)) Carrega(qual, arquivo);
    }
    area_->viewport()->update();
}

} // namespace zorv
