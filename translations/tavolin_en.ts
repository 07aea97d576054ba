<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>Tavolin</name>
    <message>
        <source>言語（次回の起動から）</source>
        <translation>Language (next start)</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>スクリプトのエラー: クリックでログを開きます</source>
        <translation>Script error: click to open the log</translation>
    </message>
    <message>
        <source>スキンのインストール</source>
        <translation>Install Skin</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>作者</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>このスキンはスクリプトを実行します。スクリプトはあなたの権限でファイルを読み書きし、ネットワークにつなぎ、プログラムを起動できます。信頼できる作者のスキンだけをインストールしてください。</source>
        <translation>This skin runs a script. With your rights the script can read and write files, connect to the network and start programs. Install skins only from authors you trust.</translation>
    </message>
    <message>
        <source>インストール</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tavolin ログ</source>
        <translation>Tavolin Log</translation>
    </message>
    <message>
        <source>すべてのスキン</source>
        <translation>All skins</translation>
    </message>
    <message>
        <source>すべての種類</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>出力</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>スキン</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>常にトップにする</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>マウス透過解除</source>
        <translation>Stop Mouse Pass-Through</translation>
    </message>
    <message>
        <source>ログイン時に起動</source>
        <translation>Start at Login</translation>
    </message>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>自動再読み込み</source>
        <translation>Reload Automatically</translation>
    </message>
    <message>
        <source>Tavolinについて</source>
        <translation>About Tavolin</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>スキンファイルが壊れています</source>
        <translation>The skin file is broken</translation>
    </message>
    <message>
        <source>スクリプトをコンパイルできませんでした</source>
        <translation>The script could not be compiled</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>スキンの設定</source>
        <translation>Skin Settings</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>デスクトップに貼付</source>
        <translation>Pin to Desktop</translation>
    </message>
    <message>
        <source>画面端に張り付く</source>
        <translation>Snap to Screen Edges</translation>
    </message>
    <message>
        <source>マウスイベントの透過</source>
        <translation>Let Mouse Clicks Pass Through</translation>
    </message>
    <message>
        <source>2倍で表示</source>
        <translation>Show at Double Size</translation>
    </message>
    <message>
        <source>コンポジットマネージャが動いていないため、透明度と半透明の表示は使えません。スキンは切り抜いた形だけで表示します。</source>
        <translation>No compositing manager is running, so opacity and translucency are not available. Skins are shown by their cut-out shape only.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>スクリプトの実行中にエラーが発生しました</source>
        <translation>An error occurred while the script ran</translation>
    </message>
    <message>
        <source>半透明表示について</source>
        <translation>About Translucency</translation>
    </message>
</context>
</TS>
