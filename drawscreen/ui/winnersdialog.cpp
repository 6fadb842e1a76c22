#include "drawscreen/ui/winnersdialog.h"

#include "drawlog/core/clearundo.h"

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
#include <QFontMetrics>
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

WinnersDialog::WinnersDialog(DbSession& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_list(db) {
    setWindowTitle(QStringLiteral("显示中奖信息"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);
    setFixedSize(899, 653);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    hooks = MessageBoxes(this);

    buildControls();
}

WinnersDialog::~WinnersDialog() = default;

void WinnersDialog::buildControls() {
    m_listPanel = new QFrame(this);
    m_listPanel->setGeometry(0, 0, 321, height());
    m_filterLabel = makeLabel(m_listPanel, 8, 16, QStringLiteral("选择"), false);
    m_filter = new QComboBox(m_listPanel);
    m_filter->setGeometry(40, 11, 185, 22);
    // A plain drop-down: nothing typed (a stray Space included) changes the filter.
    m_filter->setEditable(false);
    m_filter->addItem(WinnersList::kAllPrizes);
    m_showAllButton = makeButton(m_listPanel, QRect(8, 40, 97, 25), QStringLiteral("显示所有照片"));
    m_voidButton = makeButton(m_listPanel, QRect(112, 40, 97, 25), QStringLiteral("作废此中奖人"));
    m_exportButton = makeButton(m_listPanel, QRect(216, 40, 97, 25), ExportPrompt::kCaption);
    m_gridHint =
        makeLabel(m_listPanel, 8, 67, QStringLiteral("提示：双击下面网格显示一张中奖照片"), true);
    m_escapeHint = makeLabel(m_listPanel, 8, 87,
                             QStringLiteral("在抽奖主界面按“ESC”键可以关闭本软件！"), true);
    m_spaceHint = makeLabel(m_listPanel, 8, 105,
                            QStringLiteral("在抽奖主界面按空格键开始抽奖，再按一下停止！"), true);

    m_rows = new WinnerRowsModel(this);
    m_grid = new QTableView(m_listPanel);
    m_grid->setGeometry(8, 123, 305, 455);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setShowGrid(true);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_clearButton = makeButton(m_listPanel, QRect(40, 585, 233, 25),
                               QStringLiteral("清除以前的抽奖记录,以便重新抽奖"));
    m_restoreButton = makeButton(m_listPanel, QRect(40, 615, 233, 25), ClearUndo::kButton);

    m_thumbs = new WinnerThumbnails(this);
    m_thumbnailView = new QListView(this);
    constexpr int kHeadStrip = 24; // the draw log's head below the thumbnails
    m_thumbnailView->setGeometry(321, 0, width() - 321, height() - kHeadStrip);
    m_logHead = new QLabel(this);
    m_logHead->setGeometry(325, height() - kHeadStrip, width() - 329, kHeadStrip);
    m_logHead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont headFont = font();
    headFont.setPixelSize(11);
    m_logHead->setFont(headFont);
    m_thumbnailView->setViewMode(QListView::IconMode);
    m_thumbnailView->setMovement(QListView::Static);
    m_thumbnailView->setResizeMode(QListView::Adjust);
    m_thumbnailView->setUniformItemSizes(true);
    m_thumbnailView->setSpacing(4);
    m_thumbnailView->setFrameShape(QFrame::NoFrame);
    m_thumbnailView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnailView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_thumbnailView->setItemDelegate(new ThumbnailDelegate(m_thumbnailView));
    m_thumbnailView->setModel(m_thumbs);
    QPalette wall = m_thumbnailView->palette();
    wall.setBrush(QPalette::Base, QBrush(wallpaperTile()));
    m_thumbnailView->setPalette(wall);

    m_photoPanel = new QFrame(this);
    m_photoPanel->setGeometry(m_thumbnailView->geometry());
    m_photoPanel->setAutoFillBackground(true);
    m_photoPanel->hide();
    m_photoView = new PictureLabel(m_photoPanel, PictureLabel::Mode::Fit);
    m_photoView->setGeometry(32, 64, 505, 489);
    m_photoView->hide();

    connect(m_filter, &QComboBox::activated, this, &WinnersDialog::onFilterChosen);
    connect(m_showAllButton, &QPushButton::clicked, this, &WinnersDialog::onShowAllClicked);
    connect(m_voidButton, &QPushButton::clicked, this, &WinnersDialog::onVoidClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &WinnersDialog::onClearClicked);
    connect(m_restoreButton, &QPushButton::clicked, this, &WinnersDialog::onRestoreClicked);
    connect(m_exportButton, &QPushButton::clicked, this, &WinnersDialog::onExportClicked);
    connect(m_grid, &QTableView::clicked, this, &WinnersDialog::onGridClicked);
    connect(m_grid, &QTableView::doubleClicked, this, &WinnersDialog::onGridDoubleClicked);
}

void WinnersDialog::setupGridColumns() {
    // The record key and the display number stay out of sight.
    // Shares of the grid's width: the columns fill the panel, the path last.
    static const struct {
        const char* column;
        const char* title;
        int share;
    } shown[] = {{"mc", "奖项名称", 28}, {"xm", "中奖姓名", 26}, {"zxnr", "奖品内容", 26}};
    constexpr int kShown = int(std::size(shown));
    QHeaderView* header = m_grid->horizontalHeader();
    for (int c = 0; c < m_rows->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    // The viewport settles after the rows arrive: reckon from the grid.
    const int room = m_grid->width() - 2 * m_grid->frameWidth() -
                     m_grid->verticalHeader()->sizeHint().width() -
                     m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each as wide as its widest text (up to half the grid), at least its
    // share; when they do not all fit, the name keeps its width and the
    // others give way.
    const QFontMetrics fm(m_grid->font());
    int wanted[kShown];
    for (int i = 0; i < kShown; ++i) {
        int widest = 0;
        const QString column = QLatin1String(shown[i].column);
        for (int r = 0; r < m_rows->rowCount(); ++r)
            widest =
                std::max(widest, fm.horizontalAdvance(m_rows->value(r, column).toString()) + 12);
        wanted[i] = std::clamp(widest, room * shown[i].share / 100, std::max(1, room / 2));
    }
    const int forPath = std::max(40, room / 8);
    const int over = wanted[0] + wanted[1] + wanted[2] + forPath - room;
    if (over > 0) {
        const int others = wanted[0] + wanted[2];
        for (int i : {0, 2})
            wanted[i] = std::max(room / 6, wanted[i] - over * wanted[i] / std::max(1, others));
    }
    for (int i = 0; i < kShown + 1; ++i) {
        const bool last = i == kShown;
        const QString column = last ? QStringLiteral("pzpath") : QLatin1String(shown[i].column);
        m_rows->setCaption(column,
                           last ? QStringLiteral("照片位置") : QString::fromUtf8(shown[i].title));
        const int c = m_rows->columnIndex(column);
        if (c < 0)
            continue;
        m_grid->setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), i);
        if (last)
            header->setSectionResizeMode(c, QHeaderView::Stretch); // takes what is left
        else
            m_grid->setColumnWidth(c, wanted[i]);
    }
    m_grid->setTextElideMode(Qt::ElideRight);
}

void WinnersDialog::refresh() {
    // A winner was recorded (or voided) behind the list: read it again,
    // keeping the prize chosen while it still has winners.
    const QString chosen = m_filter->currentText();
    ShowingDbErrors(
        [&] {
            fillFilterList();
            const int keep = m_filter->findText(chosen);
            m_filter->setCurrentIndex(std::max(0, keep));
            showRows(m_filter->currentText());
        },
        hooks.showError);
    showLogHead();
}

void WinnersDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void WinnersDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_shown)
        setupGridColumns();
}

void WinnersDialog::onFirstShow() {
    ShowingDbErrors(
        [&] {
            fillFilterList();
            showRows(WinnersList::kAllPrizes);
        },
        hooks.showError);
    m_filter->setCurrentIndex(0);
    selectThumbnail(0);
    showLogHead();
}

void WinnersDialog::showLogHead() {
    LogHeadLabel::refresh(m_logHead, m_db);
}

void WinnersDialog::onExportClicked() {
    ExportPrompt::run(m_db, hooks, this);
}

void WinnersDialog::fillFilterList() {
    const QStringList prizes = m_list.prizeFilters();
    m_filter->clear();
    m_filter->addItems(prizes);
}

void WinnersDialog::showRows(const QString& filter) {
    m_rows->setRows(m_list.show(filter));
    setupGridColumns();
    loadThumbnails();
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, m_rows->columnIndex(QStringLiteral("mc"))));
}

void WinnersDialog::loadThumbnails() {
    // Straight from the grid's rows: thumbnail i is always row i's photo.
    QVector<WinnerThumbnails::Photo> photos;
    photos.reserve(m_rows->rowCount());
    for (const WinnerRow& r : m_rows->rows())
        photos.push_back({r.pzpath, r.xm});
    m_thumbs->setPhotos(photos);
}

void WinnersDialog::onFilterChosen() {
    const QString text = m_filter->currentText();
    if (text.isEmpty()) {
        hooks.info(WinnersList::kChooseFirst);
        return;
    }
    showThumbnails();
    if (!ShowingDbErrors([&] { showRows(text); }, hooks.showError))
        return;
    selectThumbnail(0);
}

void WinnersDialog::onShowAllClicked() {
    onFilterChosen();
    showThumbnails();
}

void WinnersDialog::showThumbnails() {
    m_photoView->hide();
    m_thumbnailView->show();
    m_photoPanel->hide();
}

void WinnersDialog::onGridClicked() {
    const int row = currentRow();
    if (row >= 0)
        selectThumbnail(row);
}

void WinnersDialog::onGridDoubleClicked() {
    const int row = currentRow();
    if (row < 0)
        return;
    selectThumbnail(row);
    m_photoView->show();
    m_photoPanel->show();
    m_photoPanel->raise();
    m_photoView->setImage(QImage());
    // Decoded off the window's thread; a missing file leaves the view blank.
    const QString path = m_rows->value(row, QStringLiteral("pzpath")).toString();
    const quint64 generation = ++m_photoGeneration;
    const QSize box = m_photoView->size();
    m_photoWork.start([this, path, box, generation] {
        const QImage image = PhotoLoader::loadFitted(path, box, true);
        QMetaObject::invokeMethod(
            this, [this, generation, image] { photoLoaded(generation, image); },
            Qt::QueuedConnection);
    });
}

void WinnersDialog::photoLoaded(quint64 generation, const QImage& image) {
    if (generation == m_photoGeneration)
        m_photoView->setImage(image);
}

void WinnersDialog::onVoidClicked() {
    const int row = currentRow();
    if (row < 0)
        return;
    const QString xm = m_rows->value(row, QStringLiteral("xm")).toString();
    const qint64 iid = m_rows->value(row, QStringLiteral("iid")).toLongLong();
    if (!hooks.confirm(WinnersList::voidQuestion(xm)))
        return;
    bool voided = false;
    if (!ShowingDbErrors(
            [&] {
                voided = m_list.voidWinner(iid);
                fillFilterList();
                showRows(WinnersList::kAllPrizes);
            },
            hooks.showError))
        return;
    m_filter->setCurrentIndex(0);
    selectThumbnail(0);
    showLogHead();
    if (voided)
        hooks.info(WinnersList::kVoidDone);
}

void WinnersDialog::onClearClicked() {
    if (!hooks.confirm(WinnersList::kClearQuestion))
        return;
    if (!ShowingDbErrors([&] { m_list.clearAll(); }, hooks.showError))
        return;
    hooks.info(WinnersList::kClearDone);
    done(ProgramEnds);
}

void WinnersDialog::onRestoreClicked() {
    QString said;
    if (!ShowingDbErrors(
            [&] {
                said = ClearUndo::Run(m_db, [this](const QString& q) { return hooks.confirm(q); });
            },
            hooks.showError))
        return;
    if (said.isEmpty())
        return; // answered 否
    refresh();
    hooks.info(said);
}

int WinnersDialog::currentRow() const {
    if (m_rows->rowCount() == 0)
        return -1;
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void WinnersDialog::selectThumbnail(int row) {
    if (row < 0 || row >= m_thumbs->rowCount()) {
        m_thumbnailView->clearSelection();
        return;
    }
    const QModelIndex i = m_thumbs->index(row);
    m_thumbnailView->setCurrentIndex(i);
    m_thumbnailView->scrollTo(i);
}

int WinnersDialog::selectedThumbnail() const {
    const QModelIndexList s = m_thumbnailView->selectionModel()->selectedIndexes();
    return s.isEmpty() ? -1 : s.first().row();
}

QWidget* WinnersDialog::photoPanel() const {
    return m_photoPanel;
}

void WinnersDialog::waitForPhoto() {
    m_photoWork.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
