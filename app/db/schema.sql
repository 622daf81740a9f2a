-- The stock-room database, SQLite 3 inside the file data_link.mdb.
-- The build writes a new file from this script only where none exists. The program creates no table but
-- those of its own at the end, which a database made before them gets when it is opened. Every table
-- carries a hidden id so that one row can be addressed; the windows read every other column by name.
-- Text that the stock room compares without regard to case is NOCASE.
PRAGMA journal_mode = DELETE;
BEGIN;

-- Settings: server connection and the automatic-copy path.

CREATE TABLE data_link (
    id INTEGER PRIMARY KEY,
    datasource TEXT COLLATE NOCASE,
    userID TEXT COLLATE NOCASE,
    password TEXT,
    database TEXT COLLATE NOCASE,
    s_path TEXT
);

-- Operators and their rights; a right is granted when it reads True.

CREATE TABLE hn_pass (
    id INTEGER PRIMARY KEY,
    name TEXT COLLATE NOCASE,
    pass TEXT,
    t1 TEXT DEFAULT 'False',
    t2 TEXT DEFAULT 'False',
    t3 TEXT DEFAULT 'False',
    t4 TEXT DEFAULT 'False',
    t5 TEXT DEFAULT 'False',
    t6 TEXT DEFAULT 'False',
    t7 TEXT DEFAULT 'False',
    t8 TEXT DEFAULT 'False',
    t9 TEXT DEFAULT 'False',
    t10 TEXT DEFAULT 'False',
    t11 TEXT DEFAULT 'False',
    t12 TEXT DEFAULT 'False',
    t13 TEXT DEFAULT 'False',
    t14 TEXT DEFAULT 'False',
    t15 TEXT DEFAULT 'False',
    t16 TEXT DEFAULT 'False',
    t17 TEXT DEFAULT 'False',
    t18 TEXT DEFAULT 'False',
    t19 TEXT DEFAULT 'False',
    t20 TEXT DEFAULT 'False',
    t21 TEXT DEFAULT 'False',
    t22 TEXT DEFAULT 'False',
    t23 TEXT DEFAULT 'False',
    t24 TEXT DEFAULT 'False',
    t25 TEXT DEFAULT 'False',
    t26 TEXT DEFAULT 'False',
    t27 TEXT DEFAULT 'False',
    t28 TEXT DEFAULT 'False',
    t29 TEXT DEFAULT 'False'
);

-- Master data and registration. A numbered code is unique: the windows never propose one twice, and
-- the index refuses a duplicate that gets past them (a code typed by hand, a second process).

CREATE TABLE sys_gsmc (
    id INTEGER PRIMARY KEY,
    yymc TEXT COLLATE NOCASE,
    jybm TEXT COLLATE NOCASE,
    yydz TEXT COLLATE NOCASE,
    phone TEXT COLLATE NOCASE,
    fax TEXT COLLATE NOCASE,
    http TEXT COLLATE NOCASE
);

CREATE TABLE sys_bmsz (
    id INTEGER PRIMARY KEY,
    bmbh TEXT COLLATE NOCASE,
    bmmc TEXT COLLATE NOCASE,
    sjbm TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX sys_bmsz_bmbh ON sys_bmsz (bmbh);

CREATE TABLE sys_gzry (
    id INTEGER PRIMARY KEY,
    bmmc TEXT COLLATE NOCASE,
    name TEXT COLLATE NOCASE,
    zhwu TEXT COLLATE NOCASE,
    zgbh TEXT COLLATE NOCASE,
    bmbh TEXT COLLATE NOCASE
);

CREATE TABLE sys_jldw (
    id INTEGER PRIMARY KEY,
    jlbh TEXT COLLATE NOCASE,
    jldw TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX sys_jldw_jlbh ON sys_jldw (jlbh);

CREATE TABLE yy_bzdj (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX yy_bzdj_cpbh ON yy_bzdj (cpbh);

CREATE TABLE yy_bzdj_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    gys_dj TEXT COLLATE NOCASE,
    dj TEXT COLLATE NOCASE
);
CREATE INDEX yy_bzdj_b_cpbh ON yy_bzdj_b (cpbh);

CREATE TABLE sys_ylmc_h (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX sys_ylmc_h_cpbh ON sys_ylmc_h (cpbh);

CREATE TABLE sys_ylmc_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    gys_dj TEXT COLLATE NOCASE,
    gys_bizh TEXT COLLATE NOCASE,
    jmdj TEXT COLLATE NOCASE,
    jkdj TEXT COLLATE NOCASE
);
CREATE INDEX sys_ylmc_b_cpbh ON sys_ylmc_b (cpbh);

-- Documents: one header and one lines table per stock class and direction.

CREATE TABLE ck_cprk_h (
    id INTEGER PRIMARY KEY,
    rkdh TEXT COLLATE NOCASE,
    djrq TEXT,
    rklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_cprk_h_rkdh ON ck_cprk_h (rkdh);
CREATE INDEX ck_cprk_h_djrq ON ck_cprk_h (djrq);

CREATE TABLE ck_cprk_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    rkdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_cprk_b_rkdh ON ck_cprk_b (rkdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_cprk_b_items ON ck_cprk_b (ckmc, cplb, cpmc, gg, caizh, yanse, dw, cpbh, rkdh, sl);

CREATE TABLE ck_cpck_h (
    id INTEGER PRIMARY KEY,
    ckdh TEXT COLLATE NOCASE,
    djrq TEXT,
    cklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_cpck_h_ckdh ON ck_cpck_h (ckdh);
CREATE INDEX ck_cpck_h_djrq ON ck_cpck_h (djrq);

CREATE TABLE ck_cpck_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    ckdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_cpck_b_ckdh ON ck_cpck_b (ckdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_cpck_b_items ON ck_cpck_b (ckmc, cplb, cpmc, gg, caizh, yanse, dw, cpbh, ckdh, sl);

CREATE TABLE ck_bcprk_h (
    id INTEGER PRIMARY KEY,
    rkdh TEXT COLLATE NOCASE,
    djrq TEXT,
    rklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_bcprk_h_rkdh ON ck_bcprk_h (rkdh);
CREATE INDEX ck_bcprk_h_djrq ON ck_bcprk_h (djrq);

CREATE TABLE ck_bcprk_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    rkdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_bcprk_b_rkdh ON ck_bcprk_b (rkdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_bcprk_b_items ON ck_bcprk_b (ckmc, cplb, cpmc, gg, caizh, dw, cpbh, rkdh, sl);

CREATE TABLE ck_bcpck_h (
    id INTEGER PRIMARY KEY,
    ckdh TEXT COLLATE NOCASE,
    djrq TEXT,
    cklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_bcpck_h_ckdh ON ck_bcpck_h (ckdh);
CREATE INDEX ck_bcpck_h_djrq ON ck_bcpck_h (djrq);

CREATE TABLE ck_bcpck_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    ckdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_bcpck_b_ckdh ON ck_bcpck_b (ckdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_bcpck_b_items ON ck_bcpck_b (ckmc, cplb, cpmc, gg, caizh, dw, cpbh, ckdh, sl);

CREATE TABLE ck_ylrk_h (
    id INTEGER PRIMARY KEY,
    rkdh TEXT COLLATE NOCASE,
    djrq TEXT,
    rklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_ylrk_h_rkdh ON ck_ylrk_h (rkdh);
CREATE INDEX ck_ylrk_h_djrq ON ck_ylrk_h (djrq);

CREATE TABLE ck_ylrk_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    rkdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_ylrk_b_rkdh ON ck_ylrk_b (rkdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_ylrk_b_items ON ck_ylrk_b (ckmc, cplb, cpmc, gg, caizh, yanse, dw, cpbh, rkdh, sl);

CREATE TABLE ck_ylck_h (
    id INTEGER PRIMARY KEY,
    ckdh TEXT COLLATE NOCASE,
    djrq TEXT,
    cklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_ylck_h_ckdh ON ck_ylck_h (ckdh);
CREATE INDEX ck_ylck_h_djrq ON ck_ylck_h (djrq);

CREATE TABLE ck_ylck_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    ckdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE
);
CREATE INDEX ck_ylck_b_ckdh ON ck_ylck_b (ckdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_ylck_b_items ON ck_ylck_b (ckmc, cplb, cpmc, gg, caizh, yanse, dw, cpbh, ckdh, sl);

CREATE TABLE ck_ccprk_h (
    id INTEGER PRIMARY KEY,
    rkdh TEXT COLLATE NOCASE,
    djrq TEXT,
    rklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_ccprk_h_rkdh ON ck_ccprk_h (rkdh);
CREATE INDEX ck_ccprk_h_djrq ON ck_ccprk_h (djrq);

CREATE TABLE ck_ccprk_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    rkdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    cp_lx TEXT COLLATE NOCASE
);
CREATE INDEX ck_ccprk_b_rkdh ON ck_ccprk_b (rkdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_ccprk_b_items ON ck_ccprk_b (ckmc, cp_lx, cpmc, gg, caizh, yanse, dw, cpbh, cplb, rkdh, sl);

CREATE TABLE ck_ccpck_h (
    id INTEGER PRIMARY KEY,
    ckdh TEXT COLLATE NOCASE,
    djrq TEXT,
    cklx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cgy TEXT COLLATE NOCASE,
    beizhu TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_ccpck_h_ckdh ON ck_ccpck_h (ckdh);
CREATE INDEX ck_ccpck_h_djrq ON ck_ccpck_h (djrq);

CREATE TABLE ck_ccpck_b (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    ckdh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    cp_lx TEXT COLLATE NOCASE
);
CREATE INDEX ck_ccpck_b_ckdh ON ck_ccpck_b (ckdh);
-- The movement summary reads the lines in its grouping order here, with no sort.
CREATE INDEX ck_ccpck_b_items ON ck_ccpck_b (ckmc, cp_lx, cpmc, gg, caizh, yanse, dw, cpbh, cplb, ckdh, sl);

-- Stock on hand: one row per stock key and class.

CREATE TABLE ck_cp_hzk (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    sl_ts TEXT
);
CREATE UNIQUE INDEX ck_cp_hzk_key ON ck_cp_hzk (cpbh, cplb, gg, yanse, caizh, dw, ckmc, cpmc);
-- The statistics list their rows in this order.
CREATE INDEX ck_cp_hzk_list ON ck_cp_hzk (ckmc, cplb, caizh, cpmc, gg);

CREATE TABLE ck_bcp_hzk (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    sl_ts TEXT
);
CREATE UNIQUE INDEX ck_bcp_hzk_key ON ck_bcp_hzk (cpbh, cplb, gg, caizh, dw, ckmc, cpmc);
-- The statistics list their rows in this order.
CREATE INDEX ck_bcp_hzk_list ON ck_bcp_hzk (ckmc, cplb, caizh, cpmc, gg);

CREATE TABLE ck_yl_hzk (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    sl_ts TEXT
);
CREATE UNIQUE INDEX ck_yl_hzk_key ON ck_yl_hzk (cpbh, cplb, gg, yanse, caizh, dw, ckmc, cpmc);
-- The statistics list their rows in this order.
CREATE INDEX ck_yl_hzk_list ON ck_yl_hzk (ckmc, cplb, caizh, cpmc, gg);

CREATE TABLE ck_ccp_hzk (
    id INTEGER PRIMARY KEY,
    cpbh TEXT COLLATE NOCASE,
    cpmc TEXT COLLATE NOCASE,
    gg TEXT COLLATE NOCASE,
    caizh TEXT COLLATE NOCASE,
    yanse TEXT COLLATE NOCASE,
    cplb TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    sl REAL,
    kcsx TEXT COLLATE NOCASE,
    kcxx TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    cp_lx TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ck_ccp_hzk_key ON ck_ccp_hzk (cpbh, cplb, gg, yanse, caizh, dw, ckmc, cpmc, cp_lx);
-- The statistics list their rows in this order.
CREATE INDEX ck_ccp_hzk_list ON ck_ccp_hzk (ckmc, cp_lx, cpmc, gg);

-- Tables of the program's own.

-- The entries the document windows have open: a new document, whose lines are stored as they are typed
-- before its header, or a stored document taken out of the stock totals for an edit. A row is written in
-- the transaction of the change it guards and removed by the one that ends the entry; a row a crash left
-- behind is finished at the next start as 取消 would have finished it.
CREATE TABLE open_entries (
    id INTEGER PRIMARY KEY,
    window_name TEXT NOT NULL,
    number TEXT COLLATE NOCASE NOT NULL,
    entry TEXT NOT NULL CHECK (entry IN ('new', 'edited')),
    UNIQUE (window_name, number)
);

-- The one operator a new database knows; change its password after the first log-in.

INSERT INTO hn_pass (name, pass, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15, t16, t17, t18, t19, t20, t21, t22, t23, t24, t25, t26, t27, t28, t29) VALUES ('admin', 'admin', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True');

COMMIT;
