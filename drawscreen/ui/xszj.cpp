#include "drawscreen/ui/xszj.h"

#include "datastore/dberror.h"
#include "drawlog/ui/exportprompt.h"
#include "drawlog/ui/logheadlabel.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/thumbnaildelegate.h"
#include "drawscreen/ui/winnerthumbnails.h"
#include "imaging/photoloader.h"
#include "widgets/messageboxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace {

QLabel* makeLabel(QWidget* parent, int left, int top, const QString& text, bool blue) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    if (blue)
        l->setStyleSheet(QStringLiteral("color: blue"));
    l->adjustSize();
    return l;
}

QPushButton* makeButton(QWidget* parent, const QRect& bounds, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(bounds);
    b->setAutoDefault(false); // Enter never voids or clears by accident
    return b;
}

QPixmap wallpaperTile() {
    QPixmap tile(48, 48);
    tile.fill(QColor(38, 52, 86));
    QPainter p(&tile);
    p.setPen(QPen(QColor(48, 64, 102), 2));
    p.drawLine(0, 48, 48, 0);
    p.drawLine(-24, 24, 24, -24);
    p.drawLine(24, 72, 72, 24);
    return tile;
}

} // namespace

TFormxszj::TFormxszj(DbSession& db, QWidget* parent) : QDialog(parent), dbhouse(db), m_list(db) {
    setWindowTitle(QStringLiteral("显示中奖信息"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);
    setFixedSize(899, 653);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_photoPool.setMaxThreadCount(1);

    hooks = MessageBoxes(this);

    buildControls();
}

TFormxszj::~TFormxszj() = default;

void TFormxszj::buildControls() {
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 321, height());
    Label1 = makeLabel(Panel1, 8, 16, QStringLiteral("选择"), false);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setGeometry(40, 11, 185, 22);
    // A plain drop-down: nothing typed (a stray Space included) changes the filter.
    ComboBox1->setEditable(false);
    ComboBox1->addItem(WinnersList::kAllPrizes);
    BitBtn2 = makeButton(Panel1, QRect(8, 40, 97, 25), QStringLiteral("显示所有照片"));
    BitBtn4 = makeButton(Panel1, QRect(112, 40, 97, 25), QStringLiteral("作废此中奖人"));
    m_exportButton = makeButton(Panel1, QRect(216, 40, 97, 25), ExportPrompt::kCaption);
    Label2 = makeLabel(Panel1, 8, 67, QStringLiteral("提示：双击下面网格显示一张中奖照片"), true);
    Label3 =
        makeLabel(Panel1, 8, 87, QStringLiteral("在抽奖主界面按“ESC”键可以关闭本软件！"), true);
    Label4 = makeLabel(Panel1, 8, 105,
                       QStringLiteral("在抽奖主界面按空格键开始抽奖，再按一下停止！"), true);

    m_rows = new WinnerRowsModel(this);
    DBGrid1 = new QTableView(Panel1);
    DBGrid1->setGeometry(8, 123, 305, 481);
    DBGrid1->setModel(m_rows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    BitBtn1 = makeButton(Panel1, QRect(40, 610, 233, 25),
                         QStringLiteral("清除以前的抽奖记录,以便重新抽奖"));

    m_thumbs = new WinnerThumbnails(this);
    ImageEnMView2 = new QListView(this);
    constexpr int kHeadStrip = 24; // the draw log's head below the thumbnails
    ImageEnMView2->setGeometry(321, 0, width() - 321, height() - kHeadStrip);
    m_logHead = new QLabel(this);
    m_logHead->setGeometry(325, height() - kHeadStrip, width() - 329, kHeadStrip);
    m_logHead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont headFont = font();
    headFont.setPixelSize(11);
    m_logHead->setFont(headFont);
    ImageEnMView2->setViewMode(QListView::IconMode);
    ImageEnMView2->setMovement(QListView::Static);
    ImageEnMView2->setResizeMode(QListView::Adjust);
    ImageEnMView2->setUniformItemSizes(true);
    ImageEnMView2->setSpacing(4);
    ImageEnMView2->setFrameShape(QFrame::NoFrame);
    ImageEnMView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ImageEnMView2->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ImageEnMView2->setItemDelegate(new ThumbnailDelegate(ImageEnMView2));
    ImageEnMView2->setModel(m_thumbs);
    QPalette wall = ImageEnMView2->palette();
    wall.setBrush(QPalette::Base, QBrush(wallpaperTile()));
    ImageEnMView2->setPalette(wall);

    Panel2 = new QFrame(this);
    Panel2->setGeometry(ImageEnMView2->geometry());
    Panel2->setAutoFillBackground(true);
    Panel2->hide();
    ImageEnView1 = new PictureLabel(Panel2, PictureLabel::Mode::Fit);
    ImageEnView1->setGeometry(32, 64, 505, 489);
    ImageEnView1->hide();

    connect(ComboBox1, &QComboBox::activated, this, &TFormxszj::ComboBox1Change);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormxszj::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormxszj::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxszj::BitBtn1Click);
    connect(m_exportButton, &QPushButton::clicked, this, &TFormxszj::exportClick);
    connect(DBGrid1, &QTableView::clicked, this, &TFormxszj::DBGrid1CellClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormxszj::DBGrid1DblClick);
}

void TFormxszj::setupGridColumns() {
    // The record key and the display number stay out of sight.
    // Shares of the grid's width: the columns fill the panel, the path last.
    static const struct {
        const char* column;
        const char* title;
        int share;
    } shown[] = {{"mc", "奖项名称", 28}, {"xm", "中奖姓名", 26}, {"zxnr", "奖品内容", 26}};
    QHeaderView* header = DBGrid1->horizontalHeader();
    for (int c = 0; c < m_rows->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    // The viewport settles after the rows arrive: reckon from the grid.
    const int room = DBGrid1->width() - 2 * DBGrid1->frameWidth() -
                     DBGrid1->verticalHeader()->sizeHint().width() -
                     DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < int(std::size(shown)) + 1; ++i) {
        const bool last = i == int(std::size(shown));
        const QString column = last ? QStringLiteral("pzpath") : QLatin1String(shown[i].column);
        m_rows->setCaption(column,
                           last ? QStringLiteral("照片位置") : QString::fromUtf8(shown[i].title));
        const int c = m_rows->columnIndex(column);
        if (c < 0)
            continue;
        DBGrid1->setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), i);
        if (last)
            header->setSectionResizeMode(c, QHeaderView::Stretch); // takes what is left
        else
            DBGrid1->setColumnWidth(c, room * shown[i].share / 100);
    }
    DBGrid1->setTextElideMode(Qt::ElideMiddle);
}

void TFormxszj::refresh() {
    // A winner was recorded (or voided) behind the list: read it again,
    // keeping the prize chosen while it still has winners.
    const QString chosen = ComboBox1->currentText();
    try {
        fillFilterList();
        const int keep = ComboBox1->findText(chosen);
        ComboBox1->setCurrentIndex(std::max(0, keep));
        showRows(ComboBox1->currentText());
    } catch (const DbError& e) {
        hooks.error(e.message());
    }
    showLogHead();
}

void TFormxszj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormxszj::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_shown)
        setupGridColumns();
}

void TFormxszj::FormShow() {
    try {
        fillFilterList();
        showRows(WinnersList::kAllPrizes);
    } catch (const DbError& e) {
        hooks.error(e.message());
    }
    ComboBox1->setCurrentIndex(0);
    selectThumbnail(0);
    showLogHead();
}

void TFormxszj::showLogHead() {
    LogHeadLabel::refresh(m_logHead, dbhouse);
}

void TFormxszj::exportClick() {
    ExportPrompt::run(dbhouse, hooks, this);
}

void TFormxszj::fillFilterList() {
    const QStringList prizes = m_list.prizeFilters();
    ComboBox1->clear();
    ComboBox1->addItems(prizes);
}

void TFormxszj::showRows(const QString& filter) {
    m_rows->setRows(m_list.show(filter));
    setupGridColumns();
    LoadWinnerThumbnails();
    if (m_rows->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_rows->index(0, m_rows->columnIndex(QStringLiteral("mc"))));
}

void TFormxszj::LoadWinnerThumbnails() {
    // Straight from the grid's rows: thumbnail i is always row i's photo.
    QVector<WinnerThumbnails::Photo> photos;
    photos.reserve(m_rows->rowCount());
    for (const WinnerRow& r : m_rows->rows())
        photos.push_back({r.pzpath, r.xm});
    m_thumbs->setPhotos(photos);
}

void TFormxszj::ComboBox1Change() {
    const QString text = ComboBox1->currentText();
    if (text.isEmpty()) {
        hooks.info(WinnersList::kChooseFirst);
        return;
    }
    showThumbnails();
    try {
        showRows(text);
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    selectThumbnail(0);
}

void TFormxszj::BitBtn2Click() {
    ComboBox1Change();
    showThumbnails();
}

void TFormxszj::showThumbnails() {
    ImageEnView1->hide();
    ImageEnMView2->show();
    Panel2->hide();
}

void TFormxszj::DBGrid1CellClick() {
    const int row = currentRow();
    if (row >= 0)
        selectThumbnail(row);
}

void TFormxszj::DBGrid1DblClick() {
    const int row = currentRow();
    if (row < 0)
        return;
    selectThumbnail(row);
    ImageEnView1->show();
    Panel2->show();
    Panel2->raise();
    ImageEnView1->setImage(QImage());
    // Decoded off the window's thread; a missing file leaves the view blank.
    const QString path = m_rows->value(row, QStringLiteral("pzpath")).toString();
    const quint64 generation = ++m_photoGeneration;
    const QSize box = ImageEnView1->size();
    m_photoPool.start([this, path, box, generation] {
        const QImage image = PhotoLoader::loadFitted(path, box, true);
        QMetaObject::invokeMethod(
            this, [this, generation, image] { photoLoaded(generation, image); },
            Qt::QueuedConnection);
    });
}

void TFormxszj::photoLoaded(quint64 generation, const QImage& image) {
    if (generation == m_photoGeneration)
        ImageEnView1->setImage(image);
}

void TFormxszj::BitBtn4Click() {
    const int row = currentRow();
    if (row < 0)
        return;
    const QString xm = m_rows->value(row, QStringLiteral("xm")).toString();
    const qint64 iid = m_rows->value(row, QStringLiteral("iid")).toLongLong();
    if (!hooks.confirm(WinnersList::voidQuestion(xm)))
        return;
    bool voided = false;
    try {
        voided = m_list.voidWinner(iid);
        fillFilterList();
        showRows(WinnersList::kAllPrizes);
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    ComboBox1->setCurrentIndex(0);
    selectThumbnail(0);
    showLogHead();
    if (voided)
        hooks.info(WinnersList::kVoidDone);
}

void TFormxszj::BitBtn1Click() {
    if (!hooks.confirm(WinnersList::kClearQuestion))
        return;
    try {
        m_list.clearAll();
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    hooks.info(WinnersList::kClearDone);
    done(ProgramEnds);
}

int TFormxszj::currentRow() const {
    if (m_rows->rowCount() == 0)
        return -1;
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TFormxszj::selectThumbnail(int row) {
    if (row < 0 || row >= m_thumbs->rowCount()) {
        ImageEnMView2->clearSelection();
        return;
    }
    const QModelIndex i = m_thumbs->index(row);
    ImageEnMView2->setCurrentIndex(i);
    ImageEnMView2->scrollTo(i);
}

int TFormxszj::selectedThumbnail() const {
    const QModelIndexList s = ImageEnMView2->selectionModel()->selectedIndexes();
    return s.isEmpty() ? -1 : s.first().row();
}

QWidget* TFormxszj::photoPanel() const {
    return Panel2;
}

void TFormxszj::waitForPhoto() {
    m_photoPool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
