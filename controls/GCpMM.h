#pragma once
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "GFigura.h"
#include "GPropriedades.h"
#include "MidiaFonte.h"
#include "Cores.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;
class QTemporaryDir;
class QToolButton;

namespace zorv {

class AreaMidia;
class FormaMidia;
class GRecordSet;

// How the media field asks and tells the user, opens files and waits for the program that
// edits them. Each control starts with the real dialogs; tests put answers in their place.
struct InteracaoMidia {
    // The file to load; empty when cancelled. The filter is "description|patterns|...".
    std::function<QString(QWidget* dono, const QString& titulo, const QString& filtro)> EscolheArquivo;
    // The folder to export to; empty when cancelled.
    std::function<QString(QWidget* dono, const QString& titulo)> EscolhePasta;
    // Yes (true) or No; padraoNao where yes destroys something (No is then the default answer).
    std::function<bool(QWidget* dono, const QString& texto, const QString& titulo, bool padraoNao)> Pergunta;
    // A message: icone 16 critical, 48 exclamation, 64 information.
    std::function<void(QWidget* dono, const QString& texto, const QString& titulo, int icone)> Aviso;
    // Hands a file to the desktop's program for its type; false when nothing took it.
    std::function<bool(const QUrl& arquivo)> AbreUrl;
    // The modal wait while the file is edited elsewhere; returns when the user presses Done.
    std::function<void(QWidget* dono, const QString& texto, const QString& titulo, const QString& botao)>
        AguardaEdicao;
    // The scanner chosen among those found; empty when cancelled.
    std::function<QString(QWidget* dono, const QString& titulo, const QStringList& nomes,
                          const QString& atual)>
        EscolheFonte;
    // Shows the pop-up menu.
    std::function<void(QWidget* dono, QMenu* menu)> MostraMenu;

    static InteracaoMidia Padrao();
};

// The media field: shows and edits one binary column of the current record holding a whole
// file (a photo, a scanned page, any document) with its name. Pictures are shown stretched
// or at natural size with scroll bars, other files as their icon and name; the user loads,
// scans, removes, prints, exports, opens with the desktop's program and maximises it from a
// pop-up menu or its toolbar. Geometry is in twips.
//
// The working file is the one shown or to be stored: a file the user chose, a scan, or the
// copy of the stored file in the field's own private folder. Media state: 0 none, 1 shown
// from the column, 2 removed (the next save stores Null), 3 a new file waiting to be saved.
class GCpMM : public QWidget {
    Q_OBJECT
public:
    explicit GCpMM(QWidget* parent = nullptr);
    ~GCpMM() override;

    // The record source and column. A GRecordSet is reached through its values by column
    // name; any other source through FonteMidia (the control does not own it).
    GRecordSet* DataSource() const;
    void SetDataSource(GRecordSet* fonte);
    void SetDataSource(FonteMidia* fonte);
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& campo) { dataField_ = campo; }

    bool DataChanged() const;
    void SetDataChanged(bool valor);

    GFigura Picture() const { return figura_; }
    void SetPicture(const GFigura& figura);

    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 cor);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool valor);
    bool EstaMaximizado() const { return maximizado_; }
    int LinkTimeOut() const { return linkTimeOut_; }
    void SetLinkTimeOut(int valor) { linkTimeOut_ = valor; }
    quint32 ColorNoFocus() const { return colorNoFocus_; }
    void SetColorNoFocus(quint32 cor);
    quint32 ColorOnFocus() const { return colorOnFocus_; }
    void SetColorOnFocus(quint32 cor);
    bool ScrollBars() const { return scrollBars_; }
    void SetScrollBars(bool valor);
    bool Locked() const { return locked_; }
    void SetLocked(bool valor) { locked_ = valor; }
    bool HasToolBar() const { return hasToolBar_; }
    void SetHasToolBar(bool valor);
    bool AllowMaximize() const { return allowMaximize_; }
    void SetAllowMaximize(bool valor);
    QString MediaFilter() const { return mediaFilter_; }
    void SetMediaFilter(const QString& filtro);
    bool DisplayImages() const { return displayImages_; }
    void SetDisplayImages(bool valor);
    bool ToolBarVisible() const { return toolBarVisible_; }
    void SetToolBarVisible(bool valor);
    bool Editable() const { return editable_; }
    void SetEditable(bool valor);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int valor);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int valor);
    QWidget* hWnd() { return this; }
    QPaintDevice* hdc() { return this; }
    quint32 ShapeBorderColor() const { return shapeBorderColor_; }
    void SetShapeBorderColor(quint32 cor);
    int ShapeBorderWidth() const { return shapeBorderWidth_; }
    void SetShapeBorderWidth(int valor);
    int ShapeBorderStyle() const { return shapeBorderStyle_; }
    void SetShapeBorderStyle(int valor);
    quint32 CaptionColor() const { return captionColor_; }
    void SetCaptionColor(quint32 cor);
    QFont CaptionFont() const;
    void SetCaptionFont(const QFont& fonte);
    QFont Font() const;
    void SetFont(const QFont& fonte);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool valor);
    int CaptionOffset() const { return captionOffset_; }
    void SetCaptionOffset(int valor);
    int FileType() const { return 1; }
    void SetFileType(int) {}
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int valor);
    GFigura MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const GFigura& figura);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int valor);
    int Appearance() const { return appearance_; }
    void SetAppearance(int valor);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& texto);
    int Alignment() const { return alignment_; }
    void SetAlignment(int valor);
    int FillStyleOnFocus() const { return fillStyleOnFocus_; }
    void SetFillStyleOnFocus(int valor);
    int FillStyleNoFocus() const { return fillStyleNoFocus_; }
    void SetFillStyleNoFocus(int valor);
    int Shape() const { return shape_; }
    void SetShape(int valor);
    // The form's help id of the control; -1 keeps the pop-up menu closed.
    int WhatsThisHelpID() const { return whatsThisHelpID_; }
    void SetWhatsThisHelpID(int valor) { whatsThisHelpID_ = valor; }

    // The stored name without folder; empty for a Null column or one of a single byte.
    QString MediaName();

    // Methods.
    // Copies the stored file out to the path (to the working path when empty); false, after
    // telling the user why, when the target cannot be written.
    bool ExportMedia(const QString& NomeMidia = QString());
    void Refresh();
    void MaximizaFigura();
    void RestauraFigura();
    // Stores the working file and updates the record. A failure is reported and leaves the
    // record alone and the change pending (DataChanged stays true); the answer says which.
    bool SaveWithUpdate();
    // Takes a file from disk as the new media; the empty text removes the media. A name of
    // no existing file raises GErro 53 and a type outside MediaFilter GErro 481; both keep
    // the media as it was.
    void DisplayMidia(const QString& New_Name);
    void PopMenu();
    void Clear();
    // Reads the column and shows it; never raises (a failure shows the field empty).
    void ShowMedia();
    // Writes the column from the working file, or Null when the media was removed. Errors
    // go to the caller (a form's save rolls back).
    void SaveMedia();
    // Stores a file given by path, or a picture, into the column and shows it.
    void LoadMedia(const QString& NomeMidia);
    void LoadMedia(const GFigura& figura);
    // Writes the shown picture as JPEG to the working path at the scan quality.
    bool BMPparaJPG();

    // The stored properties of the control in the form.
    void ReadProperties(const GPropriedades& propriedades);
    void WriteProperties(GPropriedades& propriedades) const;

    // Runs an option of the menu, the toolbar or the check boxes (0 open, 2 load, 3 select
    // source, 4 scan in the toolbar's format, 5 remove, 7 print, 8 export, 9 partial image,
    // 10 maximise, 12 show buttons, 13 show images).
    void ExecutaOpcao(int indice);
    // The scan menu entries: a bitmap scan, or the JPEG entry 0 (most compression) to 4.
    void DigitalizaBMP();
    void DigitalizaJPG(int entrada);

    // State, for the forms and the tests.
    InteracaoMidia& Interacao() { return interacao_; }
    QString CaminhoTrabalho() const { return caminho_; }
    int EstadoMidia() const { return estado_; }
    int QualidadeDigitalizacao() const { return qualidade_; }
    // The field's private folder for its copies and scans (mode 0700, removed with the
    // control). Scans are named "Pic" + number + ".BMP" there; a copy or scan that is no longer
    // the working file (stored and shown again, cancelled, replaced) is removed from it.
    QString PastaTemporaria();
    QMenu* Menu() const { return m_Opcoes_; }
    QAction* Opcao(int indice) const;
    QAction* OpcaoBMP() const { return m_opcBMP_; }
    QAction* OpcaoJPG(int entrada) const;
    QToolButton* BotaoMM(int indice) const;
    QToolButton* BotaoSalva() const { return botSalva_; }
    QToolButton* BotaoCancela() const { return botCancela_; }
    QComboBox* TipoDigitalizacao() const { return cboTipo_; }
    QWidget* AreaFigura() const;
    QWidget* AreaInterna() const { return pic1_; }
    QLabel* Imagem() const { return img_; }
    QLabel* Icone() const { return imgIcone_; }
    QLabel* NomeArquivo() const { return labNomeMM_; }
    QLabel* Rotulo() const { return lab_; }
    QWidget* FormaFoco() const;
    QWidget* BarraFerramentas() const { return picTools_; }
    QScrollBar* BarraV() const { return scrV_; }
    QScrollBar* BarraH() const { return scrH_; }
    QToolButton* BotaoCanto() const { return bot_; }

signals:
    void Click();
    void DblClick();
    void OptionSelected(short& Opt, short& TypeImg, bool& Cancel);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MediaChanged();
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void OpenMedia(short& State);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class FonteRecordset;

    void SalvaPeloBotao();
    void CriaPartes();
    void CriaMenu();
    void AplicaTextos();
    void Layout();
    void AtualizaBarras();
    void AtualizaMenus();
    void AtualizaCaptionForma();
    void AtualizaFoco(bool comFoco);
    void RefazFiltroDialogo();
    void MostraComoIcone();
    void PassosDeMudanca();
    void Maximiza(bool guardaLugar);
    QByteArray LeColunaBytes(bool* nula) const;
    // The bound source; GErro 91 when the field has none.
    FonteMidia& Fonte() const;
    bool CopiaPara(const QString& destino, bool privado);
    void AbreComPrograma();
    void Exporta();
    void Imprime();
    void CarregaArquivo();
    void SelecionaFonte();
    void Digitaliza();
    bool EscolheDigitalizacao(int qualidade);
    bool EscanerDisponivel();
    bool CarregaComoFigura(const QString& caminho);
    void Avisa(int texto, int icone, const QString& extra = QString());
    // Removes a working file that was the field's own (in its private folder); a file the
    // person chose elsewhere is never touched.
    void DescartaCopia(const QString& caminho);
    QString Texto(int numero, const QString& padrao = QString()) const;
    QString TituloAviso() const;
    bool TemMidia() const;
    bool ImagemTemFigura() const;
    void ArgumentosMouse(QObject* origem, QMouseEvent* evento, short& botao, short& shift, float& x,
                         float& y);

    // Properties.
    QString dataField_;
    quint32 backColor_ = kFaceBotao;
    bool stretch_ = true;
    int linkTimeOut_ = 50;
    quint32 colorNoFocus_ = 255;
    quint32 colorOnFocus_ = 65280;
    bool scrollBars_ = true;
    bool locked_ = false;
    bool hasToolBar_ = false;
    bool allowMaximize_ = true;
    QString mediaFilter_;
    bool displayImages_ = true;
    bool toolBarVisible_ = false;
    bool editable_ = true;
    int largeChange_ = 0;
    int smallChange_ = 20;
    quint32 shapeBorderColor_ = kTextoJanela;
    int shapeBorderWidth_ = 1;
    int shapeBorderStyle_ = 1;
    quint32 captionColor_ = kTextoBotao;
    std::optional<QFont> captionFont_;
    int captionOffset_ = 50;
    int mousePointer_ = 0;
    GFigura mouseIcon_;
    int borderStyle_ = 1;
    int appearance_ = 1;
    QString caption_;
    int alignment_ = 0;
    int fillStyleOnFocus_ = 1;
    int fillStyleNoFocus_ = 1;
    int shape_ = 2;
    int whatsThisHelpID_ = 0;

    // State.
    QPointer<QObject> recordset_;
    std::unique_ptr<FonteMidia> fonteRecordset_;
    FonteMidia* fonte_ = nullptr;
    GFigura figura_;
    QString caminho_;
    int estado_ = 0;
    int qualidade_ = 0;
    QString filtroDialogo_;
    std::optional<bool> escanerDisponivel_;
    bool maximizado_ = false;
    QRect lugarSalvo_;
    bool emLayout_ = false;
    bool ocupado_ = false;
    bool foco_ = false;
    std::unique_ptr<QTemporaryDir> pasta_;
    InteracaoMidia interacao_;

    // Parts.
    QWidget* picTools_ = nullptr;
    std::array<QToolButton*, 13> botMM_{};
    QComboBox* cboTipo_ = nullptr;
    std::array<QToolButton*, 11> chkMM_{};
    QToolButton* botSalva_ = nullptr;
    QToolButton* botCancela_ = nullptr;
    AreaMidia* pic0_ = nullptr;
    QWidget* pic1_ = nullptr;
    QLabel* img_ = nullptr;
    QLabel* imgIcone_ = nullptr;
    QLabel* labNomeMM_ = nullptr;
    QScrollBar* scrV_ = nullptr;
    QScrollBar* scrH_ = nullptr;
    QToolButton* bot_ = nullptr;
    QLabel* lab_ = nullptr;
    FormaMidia* shp_ = nullptr;
    QMenu* m_Opcoes_ = nullptr;
    std::array<QAction*, 14> m_opc_{};
    QMenu* m_opcDigitaliza_ = nullptr;
    QAction* m_opcBMP_ = nullptr;
    QMenu* m_opcJPG_ = nullptr;
    std::array<QAction*, 5> opc_jpg_{};
};

} // namespace zorv
