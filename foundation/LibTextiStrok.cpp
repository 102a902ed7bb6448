// The table behind the text bank. Texts are kept byte for byte as the system uses them:
// leading and trailing blanks, inner quotes and spelling are part of stored keys and names.
#include "foundation/LibTextiStrok.h"

// clang-format off
#define ORNAVIK_TEXT_BANK(X) \
    X(TxtFolder, "Папка") \
    X(TxtPriceTagsLower, "ценники") \
    X(TxtGoodsPriceTagsDocName, "Ценники на товар Ornavik") \
    X(TxtFieldGoods, "Товар") \
    X(TxtFieldArticle, "Артикул") \
    X(TxtFieldPrice, "Цена") \
    X(TxtFieldCountry, "Страна") \
    X(TxtCopyNoun, "Копия") \
    X(TxtDatabasePath, "Путь к базе данных") \
    X(TxtSettingsFolderName, "Настройки Ornavik-tresk") \
    X(TxtHintMarkRowsShiftCtrl, "Используйте двойное нажатие левой клавиши мышки или комбинацию кнопок \"Shift\" и перемещения курсора, или \"Ctrl\"+нажатие левой клавиши мышки.") \
    X(TxtAttention, "Внимание!") \
    X(TxtFileNotInFolder, "Файла в этом каталоге нет") \
    X(TxtNoRowMarkedForPrint, "Не отмечена ни одна строка для печати ценников!") \
    X(TxtNoRowSelectedForPrint, "Не выделена ни одна строка для печати ценников!") \
    X(TxtAccessRestricted, "Доступ ограничен!") \
    X(TxtRenameFailed, "Переименование не выполнено!") \
    X(TxtConfirmCommand, "Подтвердите выполнение команды!") \
    X(TxtTableEditBan, "Запрет редактирования таблицы!") \
    X(TxtAskAdminForFullAccess, "Пожалуйста, получите у администратора полный доступ!") \
    X(TxtTableStructureEditBan, "Запрет редактирования структуры таблицы!") \
    X(TxtNoTemplateChosen, "Не выбран шаблон ценника!") \
    X(TxtNoFileChosen, "Не выбран файл!") \
    X(TxtTableEditForbidden, "Запрещено редактирование таблицы!") \
    X(TxtDeleteError, "Ошибка удаления!") \
    X(TxtTemplatesWorkBan, "Запрет на работу с шаблонами!") \
    X(TxtConfirmDelete, "Подтвердите удаление!") \
    X(TxtSaveChangesBeforeCommand, "Для выполнения команды необходимо сохраненить все предудущие изменения!") \
    X(TxtSaveChangesPrompt, "Сохранить изменения?") \
    X(TxtFormulasEditBan, "Запрет редактирования формул!") \
    X(TxtFormatsEditBan, "Запрет редактирования форматов!") \
    X(TxtConfirmDataCopy, "Подтвердите выполнение копирования данных!") \
    X(TxtConfirmDataMove, "Подтвердите выполнение переноса данных!") \
    X(TxtClearTablePrompt, "Очистить таблицу?") \
    X(TxtClearVisiblePartPrompt, "Очистить отображаемую часть таблицы?") \
    X(TxtClearFolderPrompt, "Очистить папку?") \
    X(TxtClearSelectedRowsPrompt, "Очистить выделенные строки?") \
    X(TxtClearColumnInSelectedRowsPrompt, "Очистить столбец в выделенных строках?") \
    X(TxtConfirmDeleteSelectedRows, "Подтвердите удаление выделенных строк!") \
    X(TxtConfirmDeleteMarkedRows, "Подтвердите удаление отмеченных строк!") \
    X(TxtConfirmDeleteAllRows, "Подтвердите удаление всех строк!") \
    X(TxtConfirmDeleteAllRowsInFolder, "Подтвердите удаление всех строк в папке!") \
    X(TxtConfirmDeleteRow, "Подтвердите удаление строки!") \
    X(TxtConfirmDeleteEmptyRows, "Подтвердите удаление пустых строк!") \
    X(TxtConfirmDeleteRowsEmptyInColumn, "Подтвердите удаление строк для пустых ячеек выбранного столбца!") \
    X(TxtConfirmDeleteColumn, "Подтвердите удаление столбца!") \
    X(TxtConfirmFileReplace, "Подтвердите замену файла") \
    X(TxtRecordsWillGoOutsideFolders, "Записи будут созданы в папке \"Вне папок\"!") \
    X(TxtRecordsWentOutsideFolders, "Записи созданы в папке \"Вне папок\"!") \
    X(TxtUseDoubleClick, "Используйте двойное нажатие левой клавиши мышки.") \
    X(TxtGoToFolderPrompt, "Перейти в эту папку?") \
    X(TxtSettingsApplyAfterRestart, "Настройки будут задействованы после открытия программы!") \
    X(TxtFontVariantChangesAllFields, "Вариант использования шрифта будет изменен для всех полей!") \
    X(TxtChangePrompt, "Изменить?") \
    X(TxtProgramWillClose, "Программа будет закрыта!") \
    X(TxtEditBan, "Запрет редактирования!") \
    X(TxtTemplateDeleteBan, "Запрет удаления шаблона!") \
    X(TxtTemplateRenameBan, "Запрет переименования шаблона!") \
    X(TxtTemplateRenameError, "Ошибка при переименовании шаблона ценника!") \
    X(TxtTemplateCreateBan, "Запрет создания шаблона!") \
    X(TxtTemplateExistsEditPrompt, "Шаблон ценника с таким именем был создан ранее, перейти к его редактированию?") \
    X(TxtColumnResizeError, "Ошибка при изменении размера столбца!") \
    X(TxtFolderHasFileAlready, "Папка уже сожержит этот файл!") \
    X(TxtPasswordsDiffer, "Не совпадают пароли!") \
    X(TxtFieldNameExists, "Такое имя поля уже существует, выберите другое.") \
    X(TxtChooseDifferentFields, "Выберите разные поля!") \
    X(TxtFieldCannotBeDeleted, "Это поле удалять нельзя!") \
    X(TxtDeleteChosenObjectPrompt, "Удалить выбранный объект?") \
    X(TxtNoRowsForPriceList, "Не выбрано ни одной строки для формирования прайс-листа!") \
    X(TxtCheckLibraryPresent, "Проверьте наличие библиотеки") \
    X(TxtCheckLibraryVersion, "Проверьте версию библиотеки") \
    X(TxtEnterPassword, "Введите пароль") \
    X(TxtNewPasswordEntry, "Ввод нового пароля") \
    X(TxtRepeatPassword, "Повторите пароль") \
    X(TxtClose, "Закрыть") \
    X(TxtMainSettings, "Основные настройки") \
    X(TxtExternalDatabaseSettings, "Настройки к внешним базам данных") \
    X(TxtExternalTextFileSettings, "Настройки к внешним текстовым файлам") \
    X(TxtExternalExcelFileSettings, "Настройки к внешним файлам Excel") \
    X(TxtExportImportSettings, "Выгрузка/загрузка настроек") \
    X(TxtSaveAs, "Сохранить как") \
    X(TxtCopy, "Копировать") \
    X(TxtInsert, "Вставить") \
    X(TxtOpen, "Открыть") \
    X(TxtOpenAs, "Открыть как") \
    X(TxtDelete, "Удалить") \
    X(TxtChooseSettingsTargetFolder, "Выбор папки куда копировать настройки") \
    X(TxtChooseSettingsSourceFolder, "Выбор папки откуда копировать настройки") \
    X(TxtPressPrintOutButton, "Нажмите кнопку \"Вывод на печать\"") \
    X(TxtPress, "Жмите") \
    X(TxtPointAtHintAndClick, "Установите указатель мыши на любую подсказку и нажмите левую клавишу") \
    X(TxtWorkingWithFolders, "Работа с папками") \
    X(TxtFoldersRightClickHint, "Для работы с папками нажмите правую кнопку мыши, находясь в облати папок") \
    X(TxtDragRowToFolderHint, "Мышкой перетащите строку таблицы в папку") \
    X(TxtCreateOrEditPriceTag, "Создайте новый или отредактируйте старый ценник") \
    X(TxtChooseTemplateAndPrint, "Выбор шаблона и печать ценников") \
    X(TxtTemplateCreateEdit, "Создание/редактирование шаблона ценника") \
    X(TxtChooseTagsToPrintHint, "Выберите в таблице ценники для печати  (двойной клик мышки)") \
    X(TxtChoosePriceTagTemplate, "Выберите шаблон ценника") \
    X(TxtHowToCreateTemplate, "Как создать/редактировать шаблон ценника...") \
    X(TxtPriceListExport, "Прайс-лист (Экспорт данных)") \
    X(TxtRunDataPriceListCommand, "Выполните команду \"Данные\" -> \"Прайс-лист\"") \
    X(TxtRunDataImportCommand, "Выполните команду \"Данные\" -> \"Импорт данных\"") \
    X(TxtImportFromExcelTables, "Импорт данных из таблиц Excel") \
    X(TxtAdditional, "Дополнительно") \
    X(TxtMoreDetails, "Подробней...") \
    X(TxtHints, "Подсказки") \
    X(TxtWorkProcedure, "Порядок работы") \
    X(TxtShortInstructions, "Краткая инструкция") \
    X(TxtTemplateExplanation, "   Шаблон ценника представляет собой документ в формате Word, который содержит элемент - \"Надпись\". Этот элемент, в свою очередь, содержит таблицу, в ячейках которой размещаются имена полей ценника. Если нажать кнопку \"Создать новый шаблон\", то будет создан новый шаблон ценника. Средствами редактора Word отредактируйте таблицу так (объедините соседние ячейки), чтобы можно было записать в ячейки имена полей ценника.  Затем установите курсор в нужную ячейку, в выпадающей строке формы \"Создание/редактирование шаблона ценника\" выберите необходимое поле и нажмите кнопку \"+\". Имя поля запишется в выбранную ячейку.  Если в ценнике необходим постоянный текст, то просто впишите его в шаблон. Выберите необходимый цвет и шрифт для ячеек и надписей, которые будут определять дизайн ценника.  По окончанию формирования шаблона ценника сохраните его, используя средства редактора Word. Закройте форму \"Создание/редактирование шаблона ценника\".  ") \
    X(TxtPrintStep1, "1 - создайте шаблон ценника,  кнопка \"Создать/редак.\";") \
    X(TxtPrintStep2, "2 - выберите шаблон ценника из списка \"Шаблон\";") \
    X(TxtPrintStep3, "3 - отметьте (выделите) в таблице (из списка ценников) те строки , которые будете печатать (двойной клик мышки или нажатие клавиши \"Shift\" + движение мыши с нажатой левой клавишей, или нажатие клавиши \"Shift\" + нажатие клавиш перемещения курсора (стрелок));") \
    X(TxtPrintStep4, "4 - нажмите кнопку \"Вывод на печать\";") \
    X(TxtTableTip1, "1 - сортировка данных в таблице производится путем нажатия на заголовок соответствующей колонки;") \
    X(TxtTableTip2, "2 - поиск в таблице Crtl+F или кнопка - ") \
    X(TxtTableTip3, "3 - фильтр в таблице Crtl+Alt+A или кнопка - ") \
    X(TxtTableTip4, "4 - для печати более одного ценника для позиции товара используйте - ") \
    X(TxtTableTip5, "5 - для установки меток на позициях товара используйте - ") \
    X(TxtProgramPurpose, "Программа для разработки и печати ценников и этикеток") \
    X(TxtProgramHomePage, "Домашняя страница программы...") \
    X(TxtAbout, "О программе") \
    X(TxtRowDataEntry, "Ввод данных в строку") \
    X(TxtTableReadOnly, "Таблица только для чтения!") \
    X(TxtYearAbbrevQuoted, "\"г.\"") \
    X(TxtRoublesAbbrev, "руб.") \
    X(TxtKopecksAbbrev, "коп.") \
    X(TxtRoublesShort, "р.") \
    X(TxtKopecksShort, "к.") \
    X(TxtDeleted, "УДАЛЕН") \
    X(TxtNoSelectedRows, "Выделенных строк нет!") \
    X(TxtDatabaseKeepDays, "Количество дней хранения базы данных") \
    X(TxtNewFolder, "Новая папка") \
    X(TxtOutsideFolders, "Вне папок") \
    X(TxtAllFolders, "Все папки") \
    X(TxtAddFolder, "Добавить папку") \
    X(TxtRename, "Переименовать") \
    X(TxtDesignPrintTagsLabels, "Разработка и печать ценников, ярлыков и этикеток") \
    X(TxtVersion, "Версия") \
    X(TxtAvailableColumns, "Доступные столбцы") \
    X(TxtFieldValues, "Значения поля") \
    X(TxtRenaming, "Переименование") \
    X(TxtFieldResizing, "Изменение размера поля") \
    X(TxtNewName, "Новое наименование") \
    X(TxtMovedIntoField, "Перемещаются в поле") \
    X(TxtFieldName, "Наименование поля") \
    X(TxtFieldType, "Тип поля") \
    X(TxtCancel, "Отменить") \
    X(TxtCopiedIntoField, "Копируются в поле") \
    X(TxtCopyFieldValues, "Копировать значения поля") \
    X(TxtMoveFieldValues, "Перенести значения поля") \
    X(TxtAddFieldToTable, "Добавить поле в таблицу") \
    X(TxtHideShowTableColumns, "Скрыть/показать столбцы таблицы") \
    X(TxtColumnsShownInTable, "Столбцы, отображаемые в таблице") \
    X(TxtProperties, "Свойства") \
    X(TxtFieldSize, "Размер поля") \
    X(TxtCurrentName, "Текущее наименование") \
    X(TxtColumn, "Столбец") \
    X(TxtFormat, "Формат") \
    X(TxtSetColumnFormat, "Установить формат столбца") \
    X(TxtCalendar, "Календарь") \
    X(TxtPrintSeveralTagsForItem, "Напечатать более одного ценника для этого товара") \
    X(TxtFieldTypeMoney, "Деньги") \
    X(TxtEnterQuantity, "Введите количество") \
    X(TxtMonthJanuary, "Январь") \
    X(TxtMonthFebruary, "Февраль") \
    X(TxtMonthMarch, "Март") \
    X(TxtMonthApril, "Апрель") \
    X(TxtMonthMay, "Май") \
    X(TxtMonthJune, "Июнь") \
    X(TxtMonthJuly, "Июль") \
    X(TxtMonthAugust, "Август") \
    X(TxtMonthSeptember, "Сентябрь") \
    X(TxtMonthOctober, "Октябрь") \
    X(TxtMonthNovember, "Ноябрь") \
    X(TxtMonthDecember, "Декабрь") \
    X(TxtCalculator, "Калькулятор") \
    X(TxtUp, "Вверх") \
    X(TxtDown, "Вниз") \
    X(TxtByColumn, "По столбцу") \
    X(TxtInAllFolders, "По всем папкам") \
    X(TxtCaseSensitive, "С учетом регистра") \
    X(TxtFindNext, "Найти далее") \
    X(TxtDirection, "Направление") \
    X(TxtSearchInTable, "Поиск в таблице") \
    X(TxtEnterSearchList, "Введите список для поиска") \
    X(TxtFieldTypeString, "Строка") \
    X(TxtProgramStart, "Запуск программы") \
    X(TxtProgramStop, "Остановка программы") \
    X(TxtFirmNameSetup, "Настройка названия фирмы в ценнике") \
    X(TxtNumberFormatSetup, "Настройка формата числа в ценниках") \
    X(TxtTemplateSetup, "Настройка шаблона ценника") \
    X(TxtMenuSectionPriceTag, "Раздел меню \"Ценник\"") \
    X(TxtPriceTagPrinting, "Печать ценника") \
    X(TxtPriceTagManager, "Менеджер ценников") \
    X(TxtTagLayoutOnSheetSetup, "Настройка расположения ценников на листе документа") \
    X(TxtPasswordFolders, "Пароль на редактирование папок") \
    X(TxtPasswordTable, "Пароль на редактирование таблицы") \
    X(TxtPasswordTemplates, "Пароль на редактирование шаблонов ценников") \
    X(TxtPasswordTableStructure, "Пароль на структуру таблицы") \
    X(TxtPasswordFormulas, "Пароль на редактирование формул") \
    X(TxtPasswordFormats, "Пароль на редактирование форматов") \
    X(TxtPasswordExternalDataSettings, "Пароль на редактирование настроек к внешним данным") \
    X(TxtPasswordDatabaseConnection, "Пароль для выбора варианта подключения базы данных") \
    X(TxtPriceList, "Прайс-лист") \
    X(TxtMenuSectionTable, "Раздел меню \"Таблица\"") \
    X(TxtSetupFor1C, "Настройка программы для работы с \"1С\"") \
    X(TxtMenuSectionFile, "Раздел меню \"Файл\"") \
    X(TxtMenuSectionData, "Раздел меню \"Данные\"") \
    X(TxtMenuSectionService, "Раздел меню \"Сервис\"") \
    X(TxtMenuSectionHelp, "Раздел меню \"Помощь\"") \
    X(TxtImportTagDataFromExcel, "Импорт данных для ценников из таблиц Excel") \
    X(TxtImportTagDataFromTextAndDb, "Импорт данных для ценников из текстовых файлов и баз данных") \
    X(TxtImportTagDataViaClipboard, "Импорт данных для ценников из программ автоматизации учета и продажи товара через буфер обмена") \
    X(TxtGoodsTableSetupManualEntry, "Настройка таблицы товара и ручной ввод информации") \
    X(TxtFormulaSetup, "Настройка формул") \
    X(TxtProgramControls, "Элементы управления программы") \
    X(TxtButtonControls, "Элементы управления на кнопках") \
    X(TxtWorkAreaControls, "Элементы управления рабочей области") \
    X(TxtIntroduction, "Введение") \
    X(TxtFieldTypeInteger, "Целое число") \
    X(TxtFieldTypeDateTime, "Дата/Время") \
    X(TxtFieldTypeBoolean, "Логическое") \
    X(TxtFieldTypeBinary, "Двоичные данные") \
    X(TxtFieldTypeText, "Текст") \
    X(TxtFieldTypeOleObject, "Поле объекта OLE") \
    X(TxtDisableMarkDialogs, "Отключить диалоги меток") \
    X(TxtDisableTableEditDialogs, "Отключить диалоги редактирования таблицы") \
    X(TxtFile, "Файл") \
    X(TxtSaveChanges, "Сохранить изменения") \
    X(TxtClearTable, "Очистить таблицу") \
    X(TxtProgramSettings, "Настройки программы") \
    X(TxtProgramPurpose2, "Программа для разработки и печати ценников и этикеток") \
    X(TxtClearAllFolders, "Очистить все папки") \
    X(TxtTemplateFolder, "Папка с шаблонами ценников") \
    X(TxtClearFolder, "Очистить папку") \
    X(TxtPrint, "Печать") \
    X(TxtLoadFromExternalSources, "Загрузить из внешних источников") \
    X(TxtPrintPriceTags, "Печатать ценники") \
    X(TxtUseFormulas, "Использовать формулы") \
    X(TxtFormulas, "Формулы") \
    X(TxtFormulasInPriceTags, "Формулы в ценниках") \
    X(TxtFormats, "Форматы") \
    X(TxtColumnFormat, "Формат столбца") \
    X(TxtFormatsInPriceTags, "Форматы в ценниках") \
    X(TxtPriceTag, "Ценник") \
    X(TxtMarks, "Метки") \
    X(TxtSetMarks, "Установить метки") \
    X(TxtReset, "Сбросить") \
    X(TxtResetMarks, "Сбросить метки") \
    X(TxtInvert, "Инвертировать") \
    X(TxtInvertMarks, "Инвертировать метки") \
    X(TxtMarkSelected, "Отметить выделенные") \
    X(TxtUnmarkSelected, "Снять метку с выделенных") \
    X(TxtSelectMarked, "Выделить помеченные") \
    X(TxtSelect, "Выделить") \
    X(TxtSelectAll, "Выделить все") \
    X(TxtSelectedCells, "Выделенные ячейки") \
    X(TxtMarked, "Отмеченные") \
    X(TxtUnmarked, "Не отмеченные") \
    X(TxtClearVisibleRows, "Очистить отображаемые строки") \
    X(TxtClearSelectedCells, "Очистить выделенные ячейки") \
    X(TxtClearSelectedColumn, "Очистить выделенный столбец") \
    X(TxtCopyColumnToColumn, "Копировать данные столбца в столбец") \
    X(TxtCopyAllFoldersToClipboard, "Копировать все папки в буфер обмена") \
    X(TxtCopyFolderToClipboard, "Копировать папку в буфер обмена") \
    X(TxtCopyVisiblePart, "Копировать видимую часть таблицы") \
    X(TxtCopyTableToClipboard, "Копировать таблицу в буфер обмена") \
    X(TxtCopyColumn, "Копировать столбец") \
    X(TxtCopyColumnInSelectedRows, "Копировать столбец в выделенных строках") \
    X(TxtChooseRowByDoubleClick, "Выберите строку двойным нажатием мыши") \
    X(TxtPasteTableFromClipboard, "Вставить таблицу из буфера обмена") \
    X(TxtMoveColumnToColumn, "Перенести данные столбца в столбец") \
    X(TxtEdit, "Редактировать") \
    X(TxtCreateEdit, "Создать/редактировать") \
    X(TxtEditPriceTag, "Редактировать ценник") \
    X(TxtDeleteAllRowsInFolder, "Удалить все строки в папке") \
    X(TxtDeleteSelectedRows, "Удалить выделенные строки") \
    X(TxtDeleteAllRows, "Удалить все строки") \
    X(TxtDeleteRow, "Удалить строку") \
    X(TxtDeleteMarkedRows, "Удалить отмеченные строки") \
    X(TxtDeleteEmptyRows, "Удалить пустые строки") \
    X(TxtDeleteRowsEmptyInColumn, "Удалить строки если в выделенном столбце пустые ячейки") \
    X(TxtDeleteAllRowsChosenFolder, "Удалить все строки (только в выбранной папке)") \
    X(TxtDeleteColumn, "Удалить столбец") \
    X(TxtSet, "Установить") \
    X(TxtAddRow, "Добавить строку") \
    X(TxtTableColor, "Цвет таблицы") \
    X(TxtMainTableColor, "Цвет главной таблицы") \
    X(TxtColor, "Цвет") \
    X(TxtHideShowColumns, "Спрятать/показать столбцы") \
    X(TxtSetTagCountToPrint, "Задать количество ценников для печати") \
    X(TxtSetTagCountForCurrentRow, "Задать количество ценников для текущей позиции") \
    X(TxtSetSelectedColumnFormat, "Задать формат выделенного столбца") \
    X(TxtSetPriceTagFieldFormat, "Задать формат полей ценника") \
    X(TxtAskAuthor, "Задать вопрос автору") \
    X(TxtGetNewVersion, "Получить новую версию программы") \
    X(TxtDownloadWarehouseModule, "Скачать внешнюю компоненту (модуль) для подключения к складским программам") \
    X(TxtNewColumn, "Новый столбец") \
    X(TxtLimitSelectedColumnWidth, "Ограничить ширину выделенного столбца") \
    X(TxtRenameColumn, "Переименовать столбец") \
    X(TxtFont, "Шрифт") \
    X(TxtTableFontAndColor, "Шрифт и цвет таблицы") \
    X(TxtTableFont, "Шрифт таблицы") \
    X(TxtMainTableFont, "Шрифт главной таблицы") \
    X(TxtMainWindow, "Главное окно") \
    X(TxtMainPanel, "Главная панель программы") \
    X(TxtFilter, "Фильтр") \
    X(TxtSearch, "Поиск") \
    X(TxtPriceListShort, "Прайс") \
    X(TxtExportToExcel, "Экспорт в Excel") \
    X(TxtToExcel, "В Excel") \
    X(TxtImport, "Импорт") \
    X(TxtDataImport, "Импорт данных") \
    X(TxtImportFromExcelWorkbook, "Импортировать из книги Excel") \
    X(TxtImportFromDatabaseTable, "Импортировать из таблицы базы данных") \
    X(TxtImportFromTextFile, "Импортировать из текстового файла") \
    X(TxtImportFromOpenWorkbook, "Импортировать из открытой книги Excel") \
    X(TxtRefresh, "Обновить") \
    X(TxtRefreshFromExternalSources, "Обновить таблицу из внешних источников") \
    X(TxtExcelTable, "Таблица Excel") \
    X(TxtTableInTxtFormat, "Таблица в формате TXT") \
    X(TxtDatabaseTable, "Таблица базы данных") \
    X(TxtTable, "Таблица") \
    X(TxtHowToLoadHint, "? - как выполнить загрузку") \
    X(TxtTemplateLoadAndSetup, "Загрузка и настройка шаблонов ценников") \
    X(TxtService, "Сервис") \
    X(TxtHelp, "Помощь") \
    X(TxtHintSelectShiftCtrl, "Используйте кл. Shift или Ctrl в комбинации с нажатием левой кл. мыши или нажатии и перемещении или в комбинации с кл. курсора") \
    X(TxtData, "Данные") \
    X(TxtOpenErrorLog, "Открыть файл ошибок") \
    X(TxtUserGuideShort, "Инструкция пользователю (коротко)") \
    X(TxtUserGuideDetailed, "Инструкция пользователю (подробно)") \
    X(TxtFontKeyName, "Имя") \
    X(TxtFontKeyCharset, "Набор символов") \
    X(TxtFontKeySize, "Размер") \
    X(TxtFontKeyStyle, "Стиль") \
    X(TxtColumnHeader, "Заголовок столбца") \
    X(TxtColumnText, "Текст столбца") \
    X(TxtFieldPriceTagCount, "количество_ценников") \
    X(TxtEditAndPrintPriceTags, "Редактирование и печать ценников") \
    X(TxtLoadTagsFromDisk, "Загрузить ценники с диска PC") \
    X(TxtLoadTagsFromHomePage, "Загрузить ценники с домашней страницы") \
    X(TxtPriceTagCheck, "Проверка ценника") \
    X(TxtHideFirmNameOnTag, "Не отображать наименование фирмы в ценнике") \
    X(TxtEan13FontVariant, "Вариант использования шрифта EAN13") \
    X(TxtShowAllFiles, "Показать все файлы") \
    X(TxtCheckPriceTag, "Проверить ценник") \
    X(TxtCheckTagFieldsMatchTable, "Проверить соответствие полей ценника и таблицы") \
    X(TxtTemplateManageActions, "Выбор, редактирование, создание нового, удаление и проверка шаблона ценника") \
    X(TxtTemplateRenaming, "Переименование наименования шаблона ценника") \
    X(TxtTemplateCreateNewOrEdit, "Создание нового (редактирование созданного) шаблона ценника") \
    X(TxtView, "Вид") \
    X(TxtEnterNewName, "Введите новое имя") \
    X(TxtEditAbbrev, "Редакт.") \
    X(TxtCreateNewTemplate, "Создать новый шаблон") \
    X(TxtCreateTemplateCopy, "Создать копию шаблона") \
    X(TxtUseSelectedTemplateName, "Использовать имя выделенного шаблона") \
    X(TxtEditTemplate, "Редактировать шаблон") \
    X(TxtOpenDocument, "Открыть документ") \
    X(TxtAddAbbrev, "Добав.") \
    X(TxtAddDownloadedPriceTag, "Добавить ценник, который был загружен с домашней страницы") \
    X(TxtNewTemplate, "Новый шаблон") \
    X(TxtRenameDocument, "Переименовать документ") \
    X(TxtLargeIcons, "Крупные значки") \
    X(TxtSmallIcons, "Мелкие значки") \
    X(TxtList, "Список") \
    X(TxtChoose, "Выбрать") \
    X(TxtChooseTemplate, "Выбрать шаблон") \
    X(TxtLoadTagsFromInternet, "Загрузка ценников из Internet") \
    X(TxtCheckAbbrev, "Провер.") \
    X(TxtDatabaseFile, "Файл базы данных") \
    X(TxtProgramDatabaseFile, "Файл базы данных программы") \
    X(TxtColumnNameEditing, "Редактирование имени столбца!") \
    X(TxtConnectUserDatabase, "Подключение к персональной базе текущего пользователя ПК") \
    X(TxtConnectCommonDatabase, "Подключение к общей базе данных всех пользоватей ПК") \
    X(TxtConnectAnyDatabase, "Подключение к произвольной базе данных") \
    X(TxtDatabaseConnectionVariant, "Вариант подключения к базе данных") \
    X(TxtDialogWindows, "Диалоговые окна") \
    X(TxtOutputToWordExcel, "Вывести в MS Word/Excel") \
    X(TxtPrintVia, "Выполнить печать через") \
    X(TxtPrintSpeedup, "Ускорение печати") \
    X(TxtDatabaseLocation, "Размещение базы данных") \
    X(TxtPriceTagFolderLocation, "Размещение каталога с ценниками") \
    X(TxtDirectories, "Каталоги") \
    X(TxtTemplateDirectory, "Каталог шаблонов ценников") \
    X(TxtProtection, "Защита") \
    X(TxtComSettings, "Настрока для COM") \
    X(TxtBackup, "Резервное копирование") \
    X(TxtBarcodeSetupHint, "Для настройки печати штрихкода в ценниках используйте кн. \"Форматы\" главной панели управления программы") \
    X(TxtChooseDatabaseConnection, "Выбор варианта подключения к базе данных") \
    X(TxtChoosePriceTagDirectory, "Выбор каталога с ценниками") \
    X(TxtVariant1, "Вариант №1") \
    X(TxtVariant2, "Вариант №2") \
    X(TxtInsertNewColumn, "Вставить новый столбец!") \
    X(TxtEnterColumnName, "Введите имя столбца") \
    X(TxtEnterDatabasePath, "Введите путь к базе данных") \
    X(TxtAdd, "Добавить") \
    X(TxtAddNewColumn, "Добавить новый столбец!") \
    X(TxtSetTemplateLocation, "Задать размещение шаблонов ценников") \
    X(TxtOutputToPrinter, "Вывести на принтер") \
    X(TxtPrinterOutput, "Вывод на принтер") \
    X(TxtPrintDialogPause, "Пауза диалога вывода на принтер") \
    X(TxtDisableMarkConfirmations, "Отключить подтверждающие диалоги при установке меток") \
    X(TxtDisableTableEditConfirmations, "Отключить подтверждающие диалоги при редактировании таблицы") \
    X(TxtDisablePopupHints, "Отключить всплывающие подсказки") \
    X(TxtQuantity, "Количество") \
    X(TxtBackupKeepDays, "Количество дней хранения резервных копий базы данных") \
    X(TxtBarcode, "Штрих-код") \
    X(TxtPriceTagTableFields, "Поля таблицы ценников") \
    X(TxtSecondsAbbrev, "сек") \
    X(TxtProtectTableStructure, "Защитить структуру таблицы") \
    X(TxtProtectTable, "Защитить таблицу") \
    X(TxtProtectFormulas, "Защитить формулы") \
    X(TxtProtectFormats, "Защитить форматы") \
    X(TxtProtectTemplates, "Защитить шаблоны ценников") \
    X(TxtProtectExternalDataSettings, "Защитить настройки к внешним данным") \
    X(TxtProtectFolders, "Защитить папки") \
    X(TxtTableEditing, "Редактирование таблицы") \
    X(TxtConfigureEllipsis, "Настроить...") \
    X(TxtFindNew, "Найти новый") \
    X(TxtChooseItemToDelete, "Выберите пункт для удаления") \
    X(TxtRefreshTableFromSource, "Обновить содержание таблицы информацией из источника:") \
    X(TxtTableInFormat, "Таблица в формате") \
    X(TxtLoadFromXls, "Загрузка из файла XLS") \
    X(TxtLoadFromTxt, "Загрузка из файла TXT") \
    X(TxtLoadFromDbf, "Загрузка из файла DBF") \
    X(TxtClipboardDataSetup, "Просмотр и настройка данных, копируемых через буфер объмена") \
    X(TxtResizeStringColumn, "Изменить размер строкового столбца") \
    X(TxtSelectAllRows, "Выделить все строки") \
    X(TxtSelectAllMarkedRows, "Выделить все отмеченные строки") \
    X(TxtSelectAllUnmarkedRows, "Выделить все не отмеченные строки") \
    X(TxtClearColumnInSelectedRows, "Очистить столбец в выделенных строках") \
    X(TxtCopyVisiblePartToClipboard, "Копировать видимую часть таблицы в буфер обмена") \
    X(TxtCopyToClipboard, "Копировать в буфер обмена") \
    X(TxtCopyDataBetweenColumns, "Копировать данные из одного столбца в другой") \
    X(TxtPasteFromClipboard, "Вставить из буфера обмена") \
    X(TxtMoveDataBetweenColumns, "Перенести данные из одного столбца в другой") \
    X(TxtEditCellValue, "Редактировать значение ячейки") \
    X(TxtSetTableHeaderFont, "Установить шрифт заголовка таблицы") \
    X(TxtSetTableHeaderColor, "Установить цвет заголовка таблицы") \
    X(TxtSetColumnFont, "Установить шрифт столбца таблицы") \
    X(TxtSetColumnColor, "Установить цвет столбца таблицы") \
    X(TxtTableColumnFormat, "Формат столбца таблицы") \
    X(TxtSortInOrder, "Сортировать по порядку") \
    X(TxtNoSorting, "Без сортировки") \
    X(TxtUseEditor, "Использовать редактор") \
    X(TxtPriceListTemplate, "Шаблон прайс-листа") \
    X(TxtPriceListFunctions, "Функции прайс-листа") \
    X(TxtPriceListHeaderPlaceholder, "Здесь должен быть заголовок прайс-листа") \
    X(TxtPriceListTablePlaceholder, "Здесь должна быть таблица прайс-листа") \
    X(TxtDoNotDeleteTheseChars, "Не удаляйте этот набор символов") \
    X(TxtPriceListSignaturePlaceholder, "Здесь должна быть подпись прайс-листа") \
    X(TxtChooseAllFields, "Выбрать все поля") \
    X(TxtPriceListSetupAndPrint, "Настройка и печать прайс-листа") \
    X(TxtPriceListDataChoice, "Выбор данных для прайс-листа") \
    X(TxtFilterAndSearch, "Фильтр и поиск в таблице") \
    X(TxtNeedWord97, "Для работы программы установите MS Word версии не раньше 97.") \
    X(TxtDocumentAssembly, "Сборка документа") \
    X(TxtSheetTemplateCreation, "Создание шаблона листа") \
    X(TxtSheetCreation, "Создание листа") \
    X(TxtTagsPrintOut, "Вывод ценников на печать") \
    X(TxtAttentionError, "Внимание, ошибка!") \
    X(TxtPutCursorInTagFrame, "Установите курсор в область рамки ценника!") \
    X(TxtPageSetup, "Настроить параметры страницы") \
    X(TxtSaveTemplatePrompt, "Сохранить шаблон?") \
    X(TxtTemplateCloseError, "Ошибка при закрытии шаблона!") \
    X(TxtTemplateChangedNeedsSave, "Шаблон был изменен и нуждается в сохранении!") \
    X(TxtLoadTextureFromFile, "Загрузить текстуру из файла") \
    X(TxtLoadPictureFromFile, "Загрузить рисунок из файла") \
    X(TxtMoveCursorLeft, "Переместить курсор влево") \
    X(TxtMoveCursorRight, "Переместить курсор вправо") \
    X(TxtHorizontally, "по горизонтали") \
    X(TxtVertically, "по вертикали") \
    X(TxtSpacingBetweenTags, "Расстояние между ценниками") \
    X(TxtPlacement, "Размещение") \
    X(TxtTagPlacementOnPage, "Размещение ценников на странице") \
    X(TxtTemplateSetupShort, "Настройка шаблона") \
    X(TxtSelectTextToChangeFont, "Выделите текст, шрифт которого необходимо изменить") \
    X(TxtChooseFieldFromTable, "Выберите поле из таблицы") \
    X(TxtInsertPicture, "Вставить рисунок") \
    X(TxtInsertTagField, "Вставить поле ценника") \
    X(TxtInsertFieldIntoTag, "Вставить поле в ценник") \
    X(TxtInsertFieldIntoTemplate, "Вставить поле в шаблон ценника") \
    X(TxtInsertFirmName, "Вставить наименование фирмы") \
    X(TxtInsertDateTime, "Вставить дату / время") \
    X(TxtUpdateAutomatically, "Обновлять автоматич.") \
    X(TxtByDefault, "По умолчанию") \
    X(TxtTagFileName, "Имя файла ценника") \
    X(TxtEnterTemplateFileName, "Введите имя файла шаблона ценника") \
    X(TxtLineColor, "Цвет линии") \
    X(TxtChooseColor, "Выбрать цвет") \
    X(TxtWidthLower, "ширина") \
    X(TxtHeightLower, "высота") \
    X(TxtCentimetresAbbrev, "см.") \
    X(TxtTagBackground, "Фон ценника") \
    X(TxtBackgroundColor, "Цвет фона") \
    X(TxtPatternColor, "Цвет узора") \
    X(TxtTexture, "Текстура") \
    X(TxtBackgroundPicture, "Фоновый рисунок") \
    X(TxtBorderLine, "Линия границы") \
    X(TxtColorWeightPattern, "Цвет, толщина и узор") \
    X(TxtPattern, "Узор") \
    X(TxtColorDensity, "Плотность цвета") \
    X(TxtShowHideLine, "Отобразить/спрятать линию") \
    X(TxtLineWeight, "Толщина линии") \
    X(TxtCellProperties, "Свойства ячеек") \
    X(TxtLinesAndFill, "Свойства линий и заливка") \
    X(TxtSizeAndPosition, "Размер и положение") \
    X(TxtTagSize, "Размер ценника") \
    X(TxtLineStyle, "Стиль линии") \
    X(TxtLineDashStyle, "Стиль разрыва линии") \
    X(TxtConfirmTemplateDelete, "Подтвердите удаление шаблона ценника") \
    X(TxtBadTemplateFieldName, "Некорректное имя поля шаблона") \
    X(TxtClear, "Очистить") \
    X(TxtReplace, "Заменить") \
    X(TxtInTemplate, "В шаблоне ценника") \
    X(TxtPriceTagTemplate, "Шаблон ценника") \
    X(TxtTemplateFieldsMatch, "Поля шаблона ценника соответствуют полям таблицы!") \
    X(TxtTemplateOpenFailed, "Не удалось открыть шаблон ценника:") \
    X(TxtTemplateFieldsMismatch, "Поля шаблона ценника не соответствуют полям таблицы!") \
    X(TxtReplaceWithTableFieldNames, "Измените их на соответствующие значения, используя для замены имена полей таблицы...") \
    X(TxtCheckTagFieldsMatchPrompt, "Проверить соответствие полей ценника и таблицы?") \
    X(TxtTemplateExistsOverwritePrompt, "Шаблон с таким именем уже существует, переписать?") \
    X(TxtFindOnDiskAndAdd, "Найти на локальном диске и добавить") \
    X(TxtToTableFieldName, "на имя поля таблицы") \
    X(TxtTemplateFieldsSetup, "Настройка полей шаблона ценника") \
    X(TxtAddingTemplateNoNewTags, "Добавляем шаблон ценника - новых ценников нет!") \
    X(TxtAddingTemplate, "Добавляем шаблон ценника") \
    X(TxtTemplateNameTaken, "Шаблон ценника с данным наименованием уже существует, введите другое имя!") \
    X(TxtSave, "Сохранить") \
    X(TxtUndoDelete, "Отменить удаление") \
    X(TxtChooseTemplateToAdd, "Выберите шаблон ценника, который необходимо добавить") \
    X(TxtChooseNeededTemplate, "Выберите необходимый шаблон ценника.") \
    X(TxtChooseNeededRow, "Выберите необходимую строку!") \
    X(TxtRestoreArrow, "<-- восстанов.") \
    X(TxtEditThisTemplatePrompt, "Редактировать этот шаблон ценника?") \
    X(TxtOpenTemplate, "Открыть шаблон") \
    X(TxtDeleteArrow, "<-- удалить") \
    X(TxtDeleteTemplate, "Удалить шаблон") \
    X(TxtDeleteFromTemplate, "Удалить из шаблона") \
    X(TxtProposedChangesList, "Список предлогаемых изменений") \
    X(TxtTableField, "Поле таблицы") \
    X(TxtOutputToWord, "Вывести в MS Word") \
    X(TxtPause, "Пауза") \
    X(TxtSheetTemplateCreateError, "Ошибка создания шаблона листа!") \
    X(TxtDocumentCreateError, "Ошибка создания документа!") \
    X(TxtMinimum, "Минимум") \
    X(TxtMaximum, "Максимум") \
    X(TxtTagPlacementOptimization, "Оптимизация размещения ценников") \
    X(TxtRemoveFields, "Убрать поля") \
    X(TxtNoChanges, "Без изменений") \
    X(TxtInterval, "Интервал") \
    X(TxtColumnCount, "Количество столбцов") \
    X(TxtRowCount, "Количество строк") \
    X(TxtFileNotFound, "Файл не найден") \
    X(TxtOutputToExcel, "Вывести в MS Excel") \
    X(TxtNeedExcel97, "Для работы программы установите MS Excel версии не раньше 97.") \
    X(TxtDocumentSaving, "Сохранение документа") \
    X(TxtPageParametersSetup, "Настройка параметров страницы") \
    X(TxtPreparingTagTemplate, "Подготовка шаблона ценника") \
    X(TxtPreparingPageTemplate, "Подготовка шаблона страницы") \
    X(TxtPreparingDocTemplate, "Подготовка шаблона документа") \
    X(TxtDocTemplateSetup, "Настройка шаблона документа") \
    X(TxtFillingDocTemplate, "Заполнение шаблона документа") \
    X(TxtStep, "Шаг") \
    X(TxtExcelCommandError, "Ошибка выполнения команды, возможно Excel находится в режиме редактирования или открыты диалоговые окна!") \
    X(TxtDataReadError, "Ошибка чтения данных!") \
    X(TxtCheckExcelWorkbookState, "Проверьте наличие открытой книги Excel, отсутствие диалогов и режима редактирования таблицы!") \
    X(TxtWholeTableSelected, "Выделено не часть, а полностью вся таблица!") \
    X(TxtWholeColumnSelected, "Выделено не часть, а полностью весь столбец!") \
    X(TxtMapTagFieldsToExcelColumns, "Выберите поля ценника и соответствующие им столбцы таблцы Excel, после чего нажмите кн. \"Продолжить\"") \
    X(TxtSelectExcelRangeHint, "В таблице Excel мышкой выделите ограниченный прямоугольный фрагмент, который необходимо импортировать и нажмите кн. \"Продолжить\"") \
    X(TxtWholeRowSelected, "Выделено не часть, а полностью вся строка!") \
    X(TxtNoExcelWorkbookOpen, "Не открыта ни одна книга Excel!") \
    X(TxtReturn, "Возврат") \
    X(TxtExcelFileDataImport, "Импорт данных из файла Excel") \
    X(TxtContinue, "Продолжить") \
    X(TxtColumnName, "Имя столбца") \
    X(TxtFieldMatch, "Соответствие поля!") \
    X(TxtDocumentChanged, "Внимание, документ был изменен!") \
    X(TxtSaveAndClosePrompt, "Сохранить и закрыть?") \
    X(TxtStringEditor, "Редактор строки") \
    X(TxtEan13BarcodeChoice, "Выбор штрихкода при использовании шрифта EAN13") \
    X(TxtCheckDigitWord, "проверочный") \
    X(TxtCheckDigitAlreadyPresent, "Проверочный символ уже содержится в введенной последовательности") \
    X(TxtCheckDigitAtEnd, "Проверочный символ формирует программа в конце последовательности") \
    X(TxtCheckDigitAtStart, "Проверочный символ формирует программа в начале последовательности") \
    X(TxtCheckDigitInMiddle, "Проверочный символ формирует программа в середине последовательности") \
    X(TxtNthSymbolOfSequence, "-й символ последовательности") \
    X(TxtEanSequence0, "последовательность №0 (символы  без штриховки)") \
    X(TxtEanSequence1, "последовательность №1 (позитивные символы)") \
    X(TxtEanSequence2, "последовательность №2 (обратные символы)") \
    X(TxtEanSequence3, "последовательность №3 (негативные символы)") \
    X(TxtEanSequence4, "последовательность №4 (позитивные с разделителем в начале)") \
    X(TxtEanSequence5, "последовательность №5 (негативные с разделителем в конце)") \
    X(TxtSeparatorWord, "разделитель") \
    X(TxtEncodingByFirstSymbol, "кодирование по первому символу") \
    X(TxtResultWord, "результат") \
    X(TxtFunctionError, "Ощибка в функции!") \
    X(TxtAllCorrect, "Все правильно!") \
    X(TxtCheck, "Проверить") \
    X(TxtColumnFormulas, "Формулы для расчета столбцов") \
    X(TxtRecalculate, "Пересчитать") \
    X(TxtRecalculateAllRows, "Пересчитать все строки таблицы") \
    X(TxtTagFieldDataFormats, "Форматы представления данных в полях ценника") \
    X(TxtFormatsAndExamples, "Форматы / Примеры их использования") \
    X(TxtFormatSampleRubKop, "[# руб.][ ][# коп.]") \
    X(TxtFormatSampleRubKopResult, "250 руб.  45 коп.") \
    X(TxtFormatSampleGroupedRub, "[### ### ### ### руб.][ ][00 коп.]") \
    X(TxtFormatSampleGroupedRubResult, "1 234 250 руб.  45 коп.") \
    X(TxtFormatSampleDollar, "$### ### ### ###][=][00]") \
    X(TxtFormatSampleDollarResult, "$1 234 250=45") \
    X(TxtFormatSampleKg, "[# кг.][ ][000 гр.]") \
    X(TxtFormatSampleKgResult, "25 кг. 45 гр.") \
    X(TxtColumnNumberFormatDefinition, "Определение числового формата столбца") \
    X(TxtColumnFunctionDefinition, "Определение функции для столбца") \
    X(TxtField, "Поле") \
    X(TxtBarcodeOneWord, "Штрихкод") \
    X(TxtNoFieldsChosenToLoad, "Не выбраны поля, значения которых необходимо загрузить!") \
    X(TxtConfigureDbConnectionPrompt, "Настроить подключение к базе данных?") \
    X(TxtFindFilePrompt, "Найти файл?") \
    X(TxtAdditionalSettings, "Дополнительные настройки") \
    X(TxtWizard, "Мастер") \
    X(TxtLoadParameters, "Параметры загрузки") \
    X(TxtGoTo, "Перейти") \
    X(TxtAscending, "По возрастанию") \
    X(TxtDescending, "По убыванию") \
    X(TxtAllFieldsEmpty, "Все поля пусты") \
    X(TxtLoad, "Загрузить") \
    X(TxtTableBeingLoaded, "Загружаемая таблица") \
    X(TxtDriversUsed, "Используем драйвера") \
    X(TxtFileName, "Наименование файла") \
    X(TxtSourceName, "Наименование источника") \
    X(TxtSaveSettings, "Сохранить настройки") \
    X(TxtSaveSettingsWhileLoading, "Сохранять настройки во время загрузки данных") \
    X(TxtChooseColumnsToCopy, "Выберите только те столбцы, которые нужно скопировать в таблицу программы") \
    X(TxtChooseMatchForColumn, "Из предложенного списка выберите то, что соответствует имени столбца слева") \
    X(TxtOpenSqlQuery, "Открыть SQL запрос") \
    X(TxtLoadConditionsAndModes, "Условия и режимы загрузки") \
    X(TxtSelectionCondition, "Условие выборки") \
    X(TxtLoadModesChoose, "Режимы загрузки информации в таблицу программы (выберите режим)") \
    X(TxtAddFileToRefreshSources, "Добавить этот файл в список источников для обновления таблицы") \
    X(TxtSortDirection, "Направление сортировки") \
    X(TxtClearTableBeforeLoad, "Перед загрузкой очистить таблицу") \
    X(TxtDatabaseTableDataImport, "Импорт данных из таблицы базы данных") \
    X(TxtLoadedFileContent, "Содержание загружаемого файла") \
    X(TxtFieldListCommaSeparated, "Список полей (через запятую)") \
    X(TxtLoadGoodsFromDatabaseFile, "Загрузка данных о товаре из файла базы данных") \
    X(TxtLoadAtTableEnd, "Загружать информацию, начиная с конца таблицы") \
    X(TxtLoadAtCurrentPosition, "Загружать информацию, начиная с текущей позиции") \
    X(TxtFieldMappingSetup, "Настройка соответствия полей") \
    X(TxtAdoSetup, "Настройка ADO") \
    X(TxtSqlQueryText, "Текст SQL запроса") \
    X(TxtTableColumnName, "Имя столбца таблицы") \
    X(TxtDriverDownloadLinks, "Ссылки на ресурсы сети с драйверами") \
    X(TxtSqlQueryOnTable, "SQL запрос к таблице данных") \
    X(TxtSkipRecordsWithEmptyFields, "Пропускать записи, где есть пустые поля (выберите условие)") \
    X(TxtAnyFieldEmpty, "Пустое хотя бы одно из полей") \
    X(TxtFirstFieldEmpty, "Пустое первое поле") \
    X(TxtChosenFieldEmpty, "Пустое поле на выбор") \
    X(TxtTableFields, "Поля таблицы") \
    X(TxtSortFieldsCommaSeparated, "Поля для сортировки (через запятую)") \
    X(TxtLoadKeepWindowOpen, "Загрузить не закрывая окна") \
    X(TxtLoadRowsKeepWindowOpen, "Загрузить строку (выделенные строки), не закрывая окна") \
    X(TxtLoadAndClose, "Загрузить и закрыть") \
    X(TxtReload, "Перегрузить") \
    X(TxtTextLoadModesChoose, "Режимы загрузки текстового файла в таблицу программы (выберите режим)") \
    X(TxtTextFileDataImport, "Импорт данных из текстового файла") \
    X(TxtTextFileContent, "Содержание текстового файла") \
    X(TxtLoadGoodsFromTextFile, "Загрузка данных о товаре из текстового файла") \
    X(TxtLineSeparator, "Разделитель строк") \
    X(TxtTabCharacter, "Символ табуляции") \
    X(TxtSourceNotOpened, "Не удалось открыть источник данных, загрузка не выполнена!") \
    X(TxtFileWriteError, "Ошибка записи файла") \
    X(TxtRunAsAdministrator, "Запустите программу от имени администратора") \
    X(TxtDirectoryCreateError, "Ошибка создания каталога") \
    X(TxtProgramFilesCopyError, "Ошибка копирования программных файлов") \
    X(TxtProgramSetup, "Установка программы") \
    X(TxtNotExistsCreatePrompt, "не существует, создать?") \
    X(TxtChooseProgramWorkDirectory, "Выбор рабочего каталога программы") \
    X(TxtPriceTagsInFiveMinutes, "ценники за пять минут") \
    X(TxtCopying, "Копирую") \
    X(TxtOverwriteDatabasePrompt, "Перезаписать базу данных (рекомендуется не перезаписывать)?") \
    X(TxtOverwriteFile, "Перезаписать файл") \
    X(TxtSetupEditionCaption, "Ornavik - kivo [пользователь/ПК]") \
    X(TxtOverwriteDatabaseAndTemplates, "Перезаписать базу данных и шаблоны ценников") \
    X(TxtFieldNameForbiddenChars, "Наименование поля не может содержать символы <, >, ; и переводы строк!") \
    X(TxtFieldValuesNotConvertible, "Значения поля не могут быть преобразованы в тип поля назначения!") \
    X(TxtDataFolderCreateFailed, "Не удалось создать папку данных программы:") \
    X(TxtFileNotProgramDatabase, "Файл не является базой данных программы:") \
    X(TxtDatabaseFileNotFound, "Файл базы данных программы не найден:") \
    X(TxtDatabaseFileDamaged, "Файл базы данных программы поврежден:") \
    X(TxtDatabaseFileNoWriteRights, "Нет прав на запись в файл базы данных программы:") \
    X(TxtDatabaseFileOpenFailed, "Не удалось открыть файл базы данных программы:") \
    X(TxtSaveChangesFailed, "Не удалось сохранить изменения!") \
    X(TxtUnsavedChangesLost, "Несохраненные изменения отменены из-за ошибки базы данных!") \
    X(TxtCopyError, "Ошибка копирования!") \
    X(TxtTemplateNameForbiddenChars, "Имя шаблона не может содержать символ / и переводы строк!") \
    X(TxtExample, "Пример:") \
    X(TxtRecalcIncomplete, "Не удалось пересчитать все строки таблицы!") \
    X(TxtTooManyPriceTagsForOnePrint, "Слишком много ценников для одной печати!") \
    X(TxtFieldValueInvalid, "Недопустимое значение поля") \
    X(TxtDatabaseBusy, "База данных занята другой программой, повторите попытку позже!") \
    X(TxtProgramAlreadyRunning, "Программа уже запущена!") \
    X(TxtExportTableError, "Ошибка при экспорте таблицы!") \
    X(TxtPriceListInUse, "Прайс-лист открыт в другой программе. Закройте его и повторите попытку:") \
    X(TxtTagDocumentInUse, "Документ с ценниками открыт в другой программе. Закройте его и повторите попытку:") \
    X(TxtWhereToGetDrivers, "Где взять драйвера... ") \
    X(TxtDatabaseConnection, "Подключение к базе данных") \
    X(TxtDatabaseFileLabel, "Файл базы данных:") \
    X(TxtTextEncodingLabel, "Кодировка текста:") \
    X(TxtByFileHeader, "По заголовку файла") \
    X(TxtEncodingWindows1251, "Windows-1251") \
    X(TxtEncodingDos866, "DOS (CP866)") \
    X(TxtEncodingWindows1252, "Windows-1252") \
    X(TxtEncodingUtf8, "UTF-8") \
    X(TxtCancelShort, "Отмена") \
    X(TxtClearSheetPrompt, "Содержимое листа будет удалено, продолжить?") \
    X(TxtCloseOpenWorkbooks, "Есть открытые книги, закрыть их и продолжить?")
// clang-format on

namespace {

// The language of the whole bank, read again on each text request. SetBankLanguage is its only
// writer and lets in just 1 and 2, so BankText needs no further range check.
int gLanguage = 1;

// The list macro is expanded three times in this file, each time with a different X, to make an
// index, a string and a function from each row. All three come from the same rows in the same
// order, so an index always points at its own text. A new text needs one new row in the list;
// inserting it in the middle shifts the later indices, so these numbers must not be stored
// anywhere outside the program.
enum TBankIndex {
// Pastes a k before the identifier and ignores the text: the first row, TxtFolder, becomes
// kTxtFolder with value 0, the next kTxtPriceTagsLower with 1. The prefix keeps the index apart
// from the function that bears the plain name. The comma after each entry lets kBankSize follow as
// the last enumerator, where it equals the number of rows.
#define ORNAVIK_BANK_INDEX(id, text) k##id,
    ORNAVIK_TEXT_BANK(ORNAVIK_BANK_INDEX)
#undef ORNAVIK_BANK_INDEX
    kBankSize
};

// Here each row contributes its text alone, so element i belongs to enumerator i. The array takes
// its length from the rows, which makes it kBankSize elements long; kBankSize itself is a count
// and must not be used as an index. Only pointers to string literals are stored, so nothing has to
// be built at start-up or freed at exit.
const char *const kLanguage1[] = {
#define ORNAVIK_BANK_TEXT(id, text) text,
    ORNAVIK_TEXT_BANK(ORNAVIK_BANK_TEXT)
#undef ORNAVIK_BANK_TEXT
};

// The one place where language and index meet. Each call decodes the bytes into a new QString, so
// callers own their copy and may change it. The literals are read as UTF-8, so the compiler must
// keep them in that encoding; in a single-byte code page the Cyrillic texts would come out
// garbled. The index is not checked and must be below kBankSize, which holds for the generated
// functions.
QString BankText(TBankIndex index)
{
    // Language 2 was never filled: every entry reads "===" there.
    return gLanguage == 2 ? QStringLiteral("===") : QString::fromUtf8(kLanguage1[index]);
}

} // namespace

// Gives the number accepted last, so a caller can save it, switch for a while and hand it back to
// SetBankLanguage.
int BankLanguage()
{
    return gLanguage;
}

// Affects only texts requested afterwards: strings already handed out are separate copies, so
// captions set earlier keep their wording until they are set again.
void SetBankLanguage(int language)
{
    // Any other number is ignored without a report and the language in force stays: after 2, a
    // call with 0 or 3 still leaves 2. A caller that must know whether it was taken can compare
    // with BankLanguage.
    if (language == 1 || language == 2)
        gLanguage = language;
}

int BankSize()
{
    // The enumerator after the last row, so the count follows the list by itself and is the same
    // for both languages.
    return kBankSize;
}

// Makes one function without parameters per row: TxtFolder() calls BankText(kTxtFolder), which
// reads kLanguage1[0] and returns "Папка" in language 1. The text argument goes unused, since the
// string already sits in the array. Because the language is looked up inside the call, callers
// should ask for a text when they need it instead of keeping it across a language change.
#define ORNAVIK_BANK_FUNCTION(id, text) \
    QString id() { return BankText(k##id); }
// Expanded outside the unnamed namespace so that other files can link to the functions, while the
// indices and the array stay private to this one. Identifiers must be unique, as a repeated one
// would define both an enumerator and a function twice and fail to compile. Texts may repeat:
// TxtProgramPurpose and TxtProgramPurpose2 return the same sentence from two separate entries, so
// changing one leaves the other as it is.
ORNAVIK_TEXT_BANK(ORNAVIK_BANK_FUNCTION)
#undef ORNAVIK_BANK_FUNCTION
