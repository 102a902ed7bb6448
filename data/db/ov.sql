-- The goods database a fresh install starts from: "db/ov.mdb" in the data folder.
-- Declared types give each kind its SQLite affinity: VARCHAR(n) keeps "007" as text,
-- CURRENCY and BOOLEAN hold numbers, DATETIME holds ISO-8601 text. No collation is
-- declared here: statements name theirs, so any SQLite tool reads the file.
PRAGMA page_size = 4096;
BEGIN;

-- i1 is never reused (AUTOINCREMENT). The mark column keeps its lower-case spelling
-- "name" and comes first among the visible columns; the system columns follow the
-- first user columns, and ALFAV1, ALFAV2 close the table.
CREATE TABLE tab1 (
    i1 INTEGER PRIMARY KEY AUTOINCREMENT,
    i2 INTEGER,
    name VARCHAR(50),
    FIELD1 VARCHAR(255),
    FIELD2 VARCHAR(50),
    FIELD3 CURRENCY,
    FIELD4 VARCHAR(100),
    I3 INTEGER,
    I4 INTEGER,
    I5 INTEGER,
    I6 INTEGER,
    I7 INTEGER,
    I8 INTEGER,
    I9 INTEGER,
    I10 INTEGER,
    I11 INTEGER,
    DATA VARCHAR(255),
    DEL BOOLEAN,
    MYUSER VARCHAR(50),
    NNDEL INTEGER,
    MYUSERDEL VARCHAR(50),
    DATADEL DATETIME,
    ALFAV1 VARCHAR(255),
    ALFAV2 VARCHAR(255)
);
CREATE INDEX tab1_i2 ON tab1 (i2);

CREATE TABLE MyPropField (
    tabname VARCHAR(50),
    fieldname VARCHAR(50),
    caption VARCHAR(255),
    format VARCHAR(255),
    fieldcur BOOLEAN DEFAULT 0
);
INSERT INTO MyPropField (tabname, fieldname, caption, format, fieldcur) VALUES
    ('tab1', 'FIELD1', 'Товар', NULL, 0),
    ('tab1', 'FIELD2', 'Артикул', NULL, 0),
    ('tab1', 'FIELD3', 'Цена', NULL, 1),
    ('tab1', 'FIELD4', 'Страна', NULL, 0);

CREATE TABLE TablePapki (
    i1 INTEGER PRIMARY KEY AUTOINCREMENT,
    i2 INTEGER,
    name VARCHAR(255),
    caption VARCHAR(255)
);

COMMIT;
