<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>AvifEncoder</name>
    <message>
        <source>AVIF に変換できません。(%1)</source>
        <translation>Cannot convert to AVIF. (%1)</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>AVIF に変換する画像がありません。</source>
        <translation>There is no picture to convert to AVIF.</translation>
    </message>
    <message>
        <source>libavif に aom の符号化器がありません</source>
        <translation>libavif has no aom encoder</translation>
    </message>
</context>
<context>
    <name>Banner</name>
    <message>
        <source>バナーの画像を作成できません (幅 %1 × 高さ %2)</source>
        <translation>Cannot create the banner picture (width %1 × height %2)</translation>
    </message>
</context>
<context>
    <name>BannerError</name>
    <message>
        <source>ゼロによる除算</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>リストのインデックスが範囲を超えています (%1)</source>
        <translation>List index out of range (%1)</translation>
    </message>
</context>
<context>
    <name>BannerExport</name>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source><byte value="xd"/>
フォルダーを作成できません。</source>
        <translation><byte value="xd"/>
Cannot create the folder. </translation>
    </message>
    <message>
        <source>保存先の空き容量が足りません。必要: 約 %1、空き: %2</source>
        <translation>Not enough free space where the files go. Needed: about %1, free: %2</translation>
    </message>
    <message>
        <source>保存するバナーがありません。</source>
        <translation>There is no banner to save.</translation>
    </message>
</context>
<context>
    <name>BannerStore</name>
    <message>
        <source>バナーの数が多すぎます (%1 枚)</source>
        <translation>Too many banners (%1)</translation>
    </message>
</context>
<context>
    <name>BmpCodec</name>
    <message>
        <source>不正な BMP ファイルです。</source>
        <translation>Not a valid BMP file.</translation>
    </message>
    <message>
        <source>対応していない BMP ヘッダーです (ヘッダー長 %1)。</source>
        <translation>Unsupported BMP header (header length %1).</translation>
    </message>
    <message>
        <source>対応していない形式の BMP ファイルです (%1 ビット, 圧縮 %2)。</source>
        <translation>Unsupported kind of BMP file (%1 bits, compression %2).</translation>
    </message>
    <message>
        <source>BMP ファイルの画素データがありません。</source>
        <translation>The BMP file has no pixel data.</translation>
    </message>
    <message>
        <source>BMP ファイルの画素データが画像の大きさ (%1 × %2 ピクセル) に足りません。</source>
        <translation>The BMP file has less pixel data than its size (%1 × %2 pixels) needs.</translation>
    </message>
    <message>
        <source>BMP ファイルの画素データが途中で切れています。</source>
        <translation>The BMP file&apos;s pixel data is cut short.</translation>
    </message>
    <message>
        <source>不正な BMP ファイルです。(%1)</source>
        <translation>Not a valid BMP file. (%1)</translation>
    </message>
    <message>
        <source>BMP ファイルを正しく読み込めません。</source>
        <translation>The BMP file cannot be read correctly.</translation>
    </message>
    <message>
        <source>%1BMP は %2 ピクセルまで読み込めます。</source>
        <translation>%1 BMP files open up to %2 pixels.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>バナーの幅と高さ (ピクセル)。</source>
        <translation>The banner&apos;s width and height (pixels).</translation>
    </message>
    <message>
        <source>この説明を表示します。</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>バージョンを表示します。</source>
        <translation>Shows the version.</translation>
    </message>
    <message>
        <source>切り取る画像 (JPEG、BMP、PNG など)。</source>
        <translation>The picture to cut (JPEG, BMP, PNG and others).</translation>
    </message>
    <message>
        <source>保存先 &quot;%1&quot; はフォルダーではありません。</source>
        <translation>The place to save &quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>%1 個中 %2 個のファイルを保存しました。</source>
        <translation>Saved %2 of %1 files.</translation>
    </message>
    <message>
        <source>使い方は bannercut --help で表示されます。
</source>
        <translation>bannercut --help shows how to use it.
</translation>
    </message>
    <message>
        <source>
名前でも指定できます: ウィンドウで登録したサイズの名前、または</source>
        <translation>
Or a name: a size saved in the window, or one of</translation>
    </message>
    <message>
        <source>JPEG をプログレッシブで保存します。</source>
        <translation>Saves JPEG as progressive.</translation>
    </message>
    <message>
        <source>JPEG のハフマン符号を画像ごとに最適化します (画質は同じで小さくなります)。</source>
        <translation>Optimises JPEG Huffman coding for each picture (same quality, smaller file).</translation>
    </message>
    <message>
        <source>WebP を可逆圧縮で保存します。</source>
        <translation>Saves WebP losslessly.</translation>
    </message>
    <message>
        <source>色を sRGB に変換して保存します。</source>
        <translation>Converts the colours to sRGB when saving.</translation>
    </message>
    <message>
        <source>画像 &quot;%1&quot; と &quot;%2&quot; は拡張子を除いた名前が同じため、保存するファイルの名前が重なります。どちらかの名前を変えてください。</source>
        <translation>The pictures &quot;%1&quot; and &quot;%2&quot; have the same name apart from the extension, so their files would have the same names. Rename one of them.</translation>
    </message>
    <message>
        <source>画像 &quot;%1&quot; が切り取ったバナーで置き換えられてしまいます。別の保存先を指定してください。</source>
        <translation>The picture &quot;%1&quot; would be replaced by a cut banner. Choose another folder to save in.</translation>
    </message>
    <message>
        <source>--cut X,Y の代わりに指定し、切り取る位置を画像ごとに決めます: attention は目を引く部分 (輪郭・鮮やかな色・肌色の多いところ)、centre は中央。</source>
        <translation>Given instead of --cut X,Y; chooses where to cut in each picture: attention takes the most eye-catching part (edges, vivid colours, skin tones), centre the centre.</translation>
    </message>
    <message>
        <source>画像から幅 W × 高さ H の範囲を切り取り、バナーの大きさに縮小・拡大します (Lanczos-3)。--grid ではこの大きさで格子の位置を決めます。</source>
        <translation>Cuts W × H regions of the picture and scales them to the banner size (Lanczos-3). With --grid, the grid is laid out for regions of this size.</translation>
    </message>
    <message>
        <source>大きな画像からバナー画像を切り取ります。
  %1
      ウィンドウを開きます (画像を指定するとその画像を読み込みます)。
  %2
      画面の「格子状に切り取り」と同じ位置で切り取り、
      FOLDER に &lt;画像の名前&gt;_&lt;番号&gt;.&lt;拡張子&gt; として保存します。
  %3
      バナーを 1 枚切り取って FILE に保存します。
画像からはみ出した部分は白になります。ウィンドウもディスプレイも使いません。</source>
        <translation>Cuts banner pictures out of a larger picture.
  %1
      Opens the window (and the picture, when one is given).
  %2
      Cuts at the places of the window&apos;s grid cut and saves
      the banners in FOLDER as &lt;picture name&gt;_&lt;number&gt;.&lt;extension&gt;.
  %3
      Cuts one banner and saves it as FILE.
What lies outside the picture is white. No window or display is used.</translation>
    </message>
    <message>
        <source>

  %1
      (X, Y) から WxH の範囲を切り取り、--size の大きさに縮小・拡大して保存します。
  %2
      切り取る位置を画像から決めます (目を引く部分か中央)。</source>
        <translation>

  %1
      Cuts the WxH region at (X, Y), scales it to the --size size and saves it.
  %2
      Lets the picture choose where to cut (its most eye-catching part, or its centre).</translation>
    </message>
    <message>
        <source>格子状に COLS 列 × ROWS 行 (各 %1〜%2) のバナーを切り取り、--out のフォルダーにすべて保存します。1 行か 1 列の格子は、画像の中央か --cut X,Y の位置に置きます。</source>
        <translation>Cuts a grid of COLS columns × ROWS rows of banners (each %1 to %2) and saves them all into the --out folder. A single row or column lies in the middle of the picture, or where --cut X,Y puts it.</translation>
    </message>
    <message>
        <source>保存先: --grid ではフォルダー、--cut ではファイル (末尾が / かフォルダーの名前なら、画像が 1 枚でもフォルダー)。同じ名前のファイルは置き換えます。</source>
        <translation>Where to save: a folder for --grid, a file for --cut (a folder even for one picture when it ends in / or names a folder). Files of the same name are replaced.</translation>
    </message>
    <message>
        <source>処理した画像: %1 / %2、保存したファイル: %3 (%4)、失敗: %5</source>
        <translation>Pictures done: %1 / %2, files written: %3 (%4), failed: %5</translation>
    </message>
    <message>
        <source>画像 &quot;%1&quot; と &quot;%2&quot; は同じファイルです。1 回だけ指定してください。</source>
        <translation>The pictures &quot;%1&quot; and &quot;%2&quot; are the same file. Give it only once.</translation>
    </message>
    <message>
        <source>

  %1...
  %2...
      画像を複数指定すると、コアの数 (最多 8) まで並行して処理します。
      --grid は各画像のバナーを FOLDER に &lt;画像の名前&gt;_&lt;番号&gt;.&lt;拡張子&gt; として、
      --cut は &lt;画像の名前&gt;.&lt;拡張子&gt; として保存します (形式は --format、既定は jpg)。
      拡張子を除いた名前が同じ画像があるとき、または保存するファイルが画像を
      置き換えるときは、何も保存せずに終了します。
      読めない画像は名前と理由を表示し、残りの画像の処理を続けます。
終了コード: 0 成功、1 失敗 (画像が複数のときはすべて失敗)、2 コマンドラインの誤り、
3 一部の画像が失敗 (ほかの画像のファイルは保存済み)。</source>
        <translation>

  %1...
  %2...
      With several pictures, as many as the cores (8 at most) are worked on in parallel.
      --grid saves each picture&apos;s banners in FOLDER as &lt;picture name&gt;_&lt;number&gt;.&lt;extension&gt;,
      --cut as &lt;picture name&gt;.&lt;extension&gt; (the format from --format, jpg by default).
      When two pictures have the same name apart from the extension, or a file to be
      saved would replace one of the pictures, nothing is saved.
      A picture that cannot be read is named with the reason, and the others go on.
Exit status: 0 success, 1 failure (with several pictures: all failed), 2 command line error,
3 some pictures failed (the other pictures&apos; files were saved).</translation>
    </message>
    <message>
        <source>ファイルの大きさの上限 (バイト数。k は 1000 倍、M は 1000000 倍: 200k、2M)。JPEG と非可逆の WebP は上限に収まる最も高い品質 (--quality まで、30 以上) で保存し、品質 30 でも収まらなければ何も保存しません。PNG、BMP、可逆の WebP は収まらなければ何も保存しません。</source>
        <translation>The largest file size, in bytes (k for thousands, M for millions: 200k, 2M). JPEG and lossy WebP are saved at the highest quality that fits (up to --quality, at least 30); if even quality 30 does not fit, nothing is saved. PNG, BMP and lossless WebP that do not fit save nothing.</translation>
    </message>
    <message>
        <source>左上が (X, Y) のバナーを 1 枚切り取り、--out のファイルに保存します。形式はファイルの拡張子 (.jpg .jpeg .bmp .png .webp .avif) で決まります。--grid と一緒では、1 行か 1 列の格子をこの位置の枠に合わせます (行は Y、列は X)。</source>
        <translation>Cuts one banner whose top left corner is (X, Y) and saves it as the --out file. The file&apos;s extension (.jpg .jpeg .bmp .png .webp .avif) decides the format. With --grid, places a single row or column as a frame at this position would lie (a row at Y, a column at X).</translation>
    </message>
    <message>
        <source>--grid の保存形式: jpg、png、webp、avif、bmp。既定は jpg (品質 100)。</source>
        <translation>The format --grid saves in: jpg, png, webp, avif or bmp. Default: jpg (quality 100).</translation>
    </message>
    <message>
        <source>JPEG、非可逆の WebP と AVIF の品質 (1〜100)。既定は JPEG 100、WebP 85、AVIF 60。</source>
        <translation>Quality of JPEG, lossy WebP and AVIF (1–100). Default: JPEG 100, WebP 85, AVIF 60.</translation>
    </message>
    <message>
        <source>JPEG と AVIF の色差: 420 (間引き、既定) か 444 (間引きなし)。</source>
        <translation>JPEG and AVIF chroma: 420 (subsampled, default) or 444 (full).</translation>
    </message>
</context>
<context>
    <name>CutGeometry</name>
    <message>
        <source>バナーのサイズが正しくありません (幅 %1 × 高さ %2)</source>
        <translation>The banner size is not valid (width %1 × height %2)</translation>
    </message>
    <message>
        <source>バナーの位置が正しくありません (X %1, Y %2)</source>
        <translation>The banner position is not valid (X %1, Y %2)</translation>
    </message>
    <message>
        <source>画像サイズが小さいです</source>
        <translation>The picture is too small</translation>
    </message>
    <message>
        <source>切り取る範囲のサイズが正しくありません (幅 %1 × 高さ %2)</source>
        <translation>The size of the region to cut is not valid (width %1 × height %2)</translation>
    </message>
    <message>
        <source>画像とバナーの幅・高さの差がそれぞれ列数 − 1、行数 − 1 より小さいため、すべてのバナーが同じ画像になります</source>
        <translation>The picture&apos;s width and height differ from the banner&apos;s by less than the columns − 1 and the rows − 1, so all banners will be the same picture</translation>
    </message>
    <message>
        <source>画像とバナーの幅の差が列数 − 1 より小さいため、横に並ぶバナーは同じ画像になります</source>
        <translation>The picture&apos;s width differs from the banner&apos;s by less than the columns − 1, so the banners side by side will be the same picture</translation>
    </message>
    <message>
        <source>画像とバナーの高さの差が行数 − 1 より小さいため、縦に並ぶバナーは同じ画像になります</source>
        <translation>The picture&apos;s height differs from the banner&apos;s by less than the rows − 1, so the banners one above another will be the same picture</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>ビットマップ (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>その他の画像 (%1)</source>
        <translation>Other pictures (%1)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>JPEG イメージファイル (*.jpg)</source>
        <translation>JPEG image file (*.jpg)</translation>
    </message>
    <message>
        <source>PNG イメージファイル (*.png)</source>
        <translation>PNG image file (*.png)</translation>
    </message>
    <message>
        <source>色の設定</source>
        <translation>Frame colour</translation>
    </message>
    <message>
        <source>WebP イメージファイル (*.webp)</source>
        <translation>WebP image file (*.webp)</translation>
    </message>
    <message>
        <source>すべての画像 (%1)</source>
        <translation>All pictures (%1)</translation>
    </message>
    <message>
        <source>JPEG・ビットマップ (%1)</source>
        <translation>JPEG and bitmap (%1)</translation>
    </message>
    <message>
        <source>JPEG イメージファイル (%1)</source>
        <translation>JPEG image file (%1)</translation>
    </message>
    <message>
        <source>ビットマップ (%1)</source>
        <translation>Bitmap (%1)</translation>
    </message>
    <message>
        <source>AVIF イメージファイル (*.avif)</source>
        <translation>AVIF image file (*.avif)</translation>
    </message>
</context>
<context>
    <name>FileBatch</name>
    <message>
        <source><byte value="xd"/>
ファイルを保存できません。</source>
        <translation><byte value="xd"/>
Cannot save the file. </translation>
    </message>
</context>
<context>
    <name>ImageIoMessages</name>
    <message>
        <source>画像ライブラリの警告: %1</source>
        <translation>Image library warning: %1</translation>
    </message>
</context>
<context>
    <name>ImageWriting</name>
    <message>
        <source>%1 に変換できません。(%2)</source>
        <translation>Cannot convert to %1. (%2)</translation>
    </message>
</context>
<context>
    <name>JpegCodec</name>
    <message>
        <source>JPEG ファイルのデータが途中で切れています。</source>
        <translation>The JPEG file&apos;s data is cut short.</translation>
    </message>
    <message>
        <source>JPEG ファイルのデータが壊れています。(%1)</source>
        <translation>The JPEG file&apos;s data is damaged. (%1)</translation>
    </message>
    <message>
        <source>JPEG ファイルのスキャンが多すぎます (画像全体の %1 回分を超える復号が必要です)。</source>
        <translation>The JPEG file has too many scans (decoding it would take more than %1 passes over the whole picture).</translation>
    </message>
    <message>
        <source>算術符号化の JPEG ファイルには対応していません。</source>
        <translation>JPEG files with arithmetic coding are not supported.</translation>
    </message>
    <message>
        <source>対応していない色形式の JPEG ファイルです。</source>
        <translation>The JPEG file&apos;s colour format is not supported.</translation>
    </message>
    <message>
        <source>不正な JPEG ファイルです。(%1)</source>
        <translation>Not a valid JPEG file. (%1)</translation>
    </message>
    <message>
        <source>JPEG に変換する画像がありません。</source>
        <translation>There is no picture to convert to JPEG.</translation>
    </message>
    <message>
        <source>JPEG に変換できません。(%1)</source>
        <translation>Cannot convert to JPEG. (%1)</translation>
    </message>
    <message>
        <source>%1この JPEG ファイルの復号には %2 MB のメモリが必要です (上限 %3 MB)。</source>
        <translation>%1 Decoding this JPEG file needs %2 MB of memory (the limit is %3 MB).</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>枠の外を暗くする</source>
        <translation>Dim outside the frame</translation>
    </message>
    <message>
        <source>バナー(&amp;B)</source>
        <translation>&amp;Banner</translation>
    </message>
    <message>
        <source>バナーサイズ</source>
        <translation>Banner size</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>PictureLoader</name>
    <message>
        <source>読み込めない形式の画像ファイルです。</source>
        <translation>The picture file&apos;s format cannot be read.</translation>
    </message>
    <message>
        <source>画像ファイルを読み込めません。(%1)</source>
        <translation>Cannot read the picture file. (%1)</translation>
    </message>
    <message>
        <source>画像ファイルを読み込めません。</source>
        <translation>Cannot read the picture file.</translation>
    </message>
    <message>
        <source>画像が大きすぎます (%1)。</source>
        <translation>The picture is too large (%1).</translation>
    </message>
</context>
<context>
    <name>PictureMemory</name>
    <message>
        <source>画像のメモリを確保できません (%1)。</source>
        <translation>Not enough memory for the picture (%1).</translation>
    </message>
    <message>
        <source>画像が大きすぎます (%1)。</source>
        <translation>The picture is too large (%1).</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>SafeZones</name>
    <message>
        <source>プロフィール画像</source>
        <translation>Profile picture</translation>
    </message>
    <message>
        <source>スマホで切れることがある</source>
        <translation>May be cut off on phones</translation>
    </message>
    <message>
        <source>すべての端末で表示</source>
        <translation>Shown on every device</translation>
    </message>
    <message>
        <source>タブレットで表示</source>
        <translation>Shown on tablets</translation>
    </message>
    <message>
        <source>パソコンで表示</source>
        <translation>Shown on computers</translation>
    </message>
    <message>
        <source>スマホで表示</source>
        <translation>Shown on phones</translation>
    </message>
</context>
<context>
    <name>SaveAllDialog</name>
    <message numerus="yes">
        <source>%n 個のファイルを保存しました: %1 (%2)</source>
        <translation>
            <numerusform>Saved %n file in %1 (%2)</numerusform>
            <numerusform>Saved %n files in %1 (%2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SizeCap</name>
    <message>
        <source>可逆圧縮の WebP</source>
        <translation>lossless WebP</translation>
    </message>
    <message>
        <source>品質を %1 まで下げてもファイルが %2 バイトになり、上限の %3 バイトに収まりません。</source>
        <translation>Even at quality %1 the file takes %2 bytes, over the cap of %3 bytes.</translation>
    </message>
    <message>
        <source>%1 のファイルが %2 バイトになり、上限の %3 バイトに収まりません。この形式は品質で小さくできません (JPEG か非可逆の WebP ならできます)。</source>
        <translation>The %1 file takes %2 bytes, over the cap of %3 bytes. This format cannot be made smaller by its quality (JPEG and lossy WebP can).</translation>
    </message>
</context>
<context>
    <name>SizePresets</name>
    <message>
        <source>ヘッダー</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>プロフィールバナー</source>
        <translation>Profile banner</translation>
    </message>
    <message>
        <source>ページカバー</source>
        <translation>Page cover</translation>
    </message>
    <message>
        <source>チャンネルアート</source>
        <translation>Channel art</translation>
    </message>
    <message>
        <source>リンクプレビュー</source>
        <translation>Link preview</translation>
    </message>
    <message>
        <source>フル HD</source>
        <translation>Full HD</translation>
    </message>
    <message>
        <source>リーダーボード</source>
        <translation>Leaderboard</translation>
    </message>
    <message>
        <source>レクタングル (中)</source>
        <translation>Medium rectangle</translation>
    </message>
    <message>
        <source>既定</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>StackedView</name>
    <message>
        <source>積み重ねた画像が大きすぎます (幅 %1 × 高さ %2)</source>
        <translation>The stacked picture is too large (width %1 × height %2)</translation>
    </message>
    <message>
        <source>積み重ねた画像を作成できません (幅 %1 × 高さ %2)</source>
        <translation>Cannot create the stacked picture (width %1 × height %2)</translation>
    </message>
</context>
<context>
    <name>TAttentionOverlay</name>
    <message>
        <source>注目度マップを表示</source>
        <translation>Show the attention map</translation>
    </message>
</context>
<context>
    <name>TExportOptionsBox</name>
    <message>
        <source>保存オプション</source>
        <translation>Save options</translation>
    </message>
    <message>
        <source>プログレッシブ</source>
        <translation>Progressive</translation>
    </message>
    <message>
        <source>符号を最適化</source>
        <translation>Optimise coding</translation>
    </message>
    <message>
        <source>4:2:0 (標準)</source>
        <translation>4:2:0 (standard)</translation>
    </message>
    <message>
        <source>4:4:4 (色を間引かない)</source>
        <translation>4:4:4 (full colour resolution)</translation>
    </message>
    <message>
        <source>可逆圧縮</source>
        <translation>Lossless</translation>
    </message>
    <message>
        <source>sRGB に変換</source>
        <translation>Convert to sRGB</translation>
    </message>
    <message>
        <source>JPEG 品質</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>WebP 品質</source>
        <translation>WebP quality</translation>
    </message>
    <message>
        <source>速度 </source>
        <translation>speed </translation>
    </message>
    <message>
        <source>0 (遅く、小さく) 〜 10 (速く)</source>
        <translation>0 (slow, small) to 10 (fast)</translation>
    </message>
    <message>
        <source>AVIF 品質</source>
        <translation>AVIF quality</translation>
    </message>
    <message>
        <source>上限なし</source>
        <translation>No cap</translation>
    </message>
    <message>
        <source>ファイルサイズの上限</source>
        <translation>File size cap</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>画像ファイルを開く</source>
        <translation>Open a picture file</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save the banner</translation>
    </message>
    <message>
        <source>バナーサイズ</source>
        <translation>Banner size</translation>
    </message>
    <message>
        <source>バナー倉庫に登録しないで切り取り</source>
        <translation>Cut without storing</translation>
    </message>
    <message>
        <source>切り取ってバナー倉庫に登録する</source>
        <translation>Cut and store the banner</translation>
    </message>
    <message>
        <source>切り取りブロック</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>格子状に切り取ってバナー倉庫に登録</source>
        <translation>Cut a grid and store the banners</translation>
    </message>
    <message>
        <source>登録画像をクリアする</source>
        <translation>Clear the stored banners</translation>
    </message>
    <message>
        <source>前の登録画像を表示</source>
        <translation>Show the previous stored banner</translation>
    </message>
    <message>
        <source>次の登録画像を表示</source>
        <translation>Show the next stored banner</translation>
    </message>
    <message>
        <source>ランダムセレクト</source>
        <translation>Random pick</translation>
    </message>
    <message>
        <source>登録画像フォームを表示</source>
        <translation>Show the stored banners window</translation>
    </message>
    <message>
        <source>選択枠を表示</source>
        <translation>Show the selection frame</translation>
    </message>
    <message>
        <source>選択枠の色を変更</source>
        <translation>Change the frame colour</translation>
    </message>
    <message>
        <source>このツールについて</source>
        <translation>About this tool</translation>
    </message>
    <message>
        <source><byte value="xd"/>
設定ファイルのフォルダを作成できません。</source>
        <translation><byte value="xd"/>
Cannot create the settings file&apos;s folder. </translation>
    </message>
    <message>
        <source><byte value="xd"/>
設定ファイルを保存できません。</source>
        <translation><byte value="xd"/>
Cannot save the settings file. </translation>
    </message>
    <message>
        <source>すべて保存</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Exif の向きに従う</source>
        <translation>Follow the orientation tag</translation>
    </message>
    <message>
        <source>名前を入力してください。</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>名前は %1 文字までにしてください。</source>
        <translation>A name can have at most %1 characters.</translation>
    </message>
    <message>
        <source>名前に改行やタブなどの制御文字は使えません。</source>
        <translation>A name cannot contain line breaks, tabs or other control characters.</translation>
    </message>
    <message>
        <source>数字と x だけの名前は使えません (コマンドラインで幅x高さと読まれます)。</source>
        <translation>A name made only of digits and x cannot be used (the command line would read it as WxH).</translation>
    </message>
    <message>
        <source>「%1」は組み込みのサイズの名前です。別の名前にしてください。</source>
        <translation>“%1” is the name of a built-in size. Please choose another name.</translation>
    </message>
    <message>
        <source>バナーサイズ %1 × %2 は登録できません (幅と高さは各 1〜%3 ピクセル)。</source>
        <translation>The banner size %1 × %2 cannot be saved (width and height must each be 1 to %3 pixels).</translation>
    </message>
    <message>
        <source>サイズの登録</source>
        <translation>Save Size</translation>
    </message>
    <message>
        <source>%1 × %2 を登録する名前:</source>
        <translation>Name for %1 × %2:</translation>
    </message>
    <message>
        <source>「%1」はすでに登録されています (%2 × %3)。%4 × %5 に置き換えますか？</source>
        <translation>“%1” is already saved (%2 × %3). Replace it with %4 × %5?</translation>
    </message>
    <message>
        <source>登録できるサイズは %1 個までです。どれかを削除してから登録してください。</source>
        <translation>Up to %1 sizes can be saved. Remove one before saving another.</translation>
    </message>
    <message>
        <source>サイズの削除</source>
        <translation>Remove Size</translation>
    </message>
    <message>
        <source>削除するサイズ:</source>
        <translation>Size to remove:</translation>
    </message>
    <message>
        <source>おすすめの位置</source>
        <translation>Suggested place</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>表示倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>画面に合わせる</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>縮小して切り取る</source>
        <translation>Cut scaled</translation>
    </message>
    <message numerus="yes">
        <source>保存していないバナーが %n 枚あります。終了しますか？</source>
        <translation>
            <numerusform>%n banner has not been saved. Quit anyway?</numerusform>
            <numerusform>%n banners have not been saved. Quit anyway?</numerusform>
        </translation>
    </message>
    <message>
        <source>バナーをコピー</source>
        <translation>Copy banner</translation>
    </message>
    <message>
        <source>キーボードショートカット</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>選択枠の位置を入力…</source>
        <translation>Type the frame&apos;s place…</translation>
    </message>
    <message>
        <source>← ↑ → ↓</source>
        <translation>← ↑ → ↓</translation>
    </message>
    <message>
        <source>選択枠を 1 ピクセル移動</source>
        <translation>Move the frame by 1 pixel</translation>
    </message>
    <message>
        <source>Shift+← ↑ → ↓</source>
        <translation>Shift+← ↑ → ↓</translation>
    </message>
    <message>
        <source>選択枠を 10 ピクセル移動</source>
        <translation>Move the frame by 10 pixels</translation>
    </message>
    <message>
        <source>Ctrl+ホイール</source>
        <translation>Ctrl+Wheel</translation>
    </message>
    <message>
        <source>拡大・縮小</source>
        <translation>Zoom in or out</translation>
    </message>
    <message>
        <source>ガイド線</source>
        <translation>Guides</translation>
    </message>
    <message>
        <source>セーフゾーン</source>
        <translation>Safe zones</translation>
    </message>
    <message>
        <source>暗くしない</source>
        <translation>Not dimmed</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>100% で表示</source>
        <translation>Zoom to 100%</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source> - 縮小表示 %1%</source>
        <translation> - reduced to %1%</translation>
    </message>
</context>
<context>
    <name>TOpenPictureDialog</name>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>TPlaceDialog</name>
    <message>
        <source>選択枠の位置</source>
        <translation>Frame place</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>TSaveAllForm</name>
    <message>
        <source>ビットマップ</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>PNG イメージファイル</source>
        <translation>PNG image file</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>JPEG イメージファイル</source>
        <translation>JPEG image file</translation>
    </message>
    <message>
        <source>WebP イメージファイル</source>
        <translation>WebP image file</translation>
    </message>
    <message>
        <source>例: %1</source>
        <translation>For example: %1</translation>
    </message>
    <message>
        <source>AVIF イメージファイル</source>
        <translation>AVIF image file</translation>
    </message>
</context>
<context>
    <name>TSavePictureDialog</name>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
</context>
<context>
    <name>TShortcutsWindow</name>
    <message>
        <source>キーボードショートカット</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>コマンド</source>
        <translation>Command</translation>
    </message>
</context>
<context>
    <name>TSizePresetBox</name>
    <message>
        <source>よく使うバナーサイズ</source>
        <translation>Common banner sizes</translation>
    </message>
    <message>
        <source>サイズ…</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>現在のサイズを登録…</source>
        <translation>Save Current Size…</translation>
    </message>
    <message>
        <source>登録したサイズを削除…</source>
        <translation>Remove a Saved Size…</translation>
    </message>
</context>
<context>
    <name>TStatusLine</name>
    <message>
        <source>画像なし</source>
        <translation>No picture</translation>
    </message>
    <message>
        <source>位置 (%1, %2)  サイズ %3 %4 %5</source>
        <translation>Position (%1, %2)  size %3 %4 %5</translation>
    </message>
    <message>
        <source>登録画像 %1</source>
        <translation>Stored banners %1</translation>
    </message>
    <message>
        <source>保存しました: </source>
        <translation>Saved: </translation>
    </message>
    <message>
        <source>位置 (%1, %2)  %3 %4 %5 → %6 %7 %8, %9</source>
        <translation>Position (%1, %2)  %3 %4 %5 → %6 %7 %8, %9</translation>
    </message>
    <message>
        <source>クリックして位置を入力</source>
        <translation>Click to type the place</translation>
    </message>
    <message>
        <source>%1 KB (品質 %2)</source>
        <translation>%1 KB (quality %2)</translation>
    </message>
    <message>
        <source>保存したときのファイルサイズ</source>
        <translation>The file&apos;s size when saved</translation>
    </message>
    <message>
        <source>計測中…</source>
        <translation>Measuring…</translation>
    </message>
    <message>
        <source>保存できません</source>
        <translation>Cannot be saved</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>ヘッダー画像切取補助ツール Sorakumo 6号</source>
        <translation>BannerCut</translation>
    </message>
    <message>
        <source>ヘッダー画像切取補助ツール - Sorakumo 6号</source>
        <translation>BannerCut</translation>
    </message>
    <message>
        <source>%1 %2<byte value="xd"/>
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;By Sorakumo with Qt %3.</source>
        <translation>%1 %2<byte value="xd"/>
By Sorakumo with Qt %3.</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message>
        <source>画像表示</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>登録画像をすべて保存</source>
        <translation>Save all stored banners</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>登録した画像をクリアしますか？</source>
        <translation>Clear the stored banners?</translation>
    </message>
    <message>
        <source>読み込みファイルの拡張子は、.jpgか.bmpですが継続しますか？<byte value="xd"/>
<byte value="xd"/>
[</source>
        <translation>Pictures to open end in .jpg or .bmp. Open this one anyway?<byte value="xd"/>
<byte value="xd"/>
[</translation>
    </message>
    <message>
        <source>格子状に区切って画像登録をします</source>
        <translation>Cut the picture into a grid and store the banners?</translation>
    </message>
    <message>
        <source>すでに同じファイル名が存在しますが保存しますか？</source>
        <translation>A file of this name already exists. Save over it?</translation>
    </message>
    <message>
        <source>保存するバナーがありません</source>
        <translation>There is no banner to save</translation>
    </message>
    <message>
        <source>コピーするバナーがありません</source>
        <translation>There is no banner to copy</translation>
    </message>
    <message>
        <source>画像を読み込んでいます: %1</source>
        <translation>Loading the picture: %1</translation>
    </message>
    <message>
        <source>登録画像を保存しています: %1 / %2</source>
        <translation>Saving the stored banners: %1 / %2</translation>
    </message>
    <message>
        <source>保存先に同じ名前のファイルが %1 個あります。<byte value="xd"/>
すべて置き換えますか？<byte value="xd"/>
<byte value="xd"/>
[%2]</source>
        <translation>The folder already holds %1 files of the same names.<byte value="xd"/>
Replace them all?<byte value="xd"/>
<byte value="xd"/>
[%2]</translation>
    </message>
    <message>
        <source>保存したファイル: %1 / %2</source>
        <translation>Files saved: %1 / %2</translation>
    </message>
    <message>
        <source>ファイルを保存できませんでした<byte value="xd"/>
<byte value="xd"/>
[%1]<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
%3</source>
        <translation>A file could not be saved<byte value="xd"/>
<byte value="xd"/>
[%1]<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
%3</translation>
    </message>
    <message>
        <source>保存を中止しました<byte value="xd"/>
</source>
        <translation>Saving was cancelled<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>保存先フォルダー</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>保存先のフォルダーがありません<byte value="xd"/>
<byte value="xd"/>
[</source>
        <translation>The folder does not exist<byte value="xd"/>
<byte value="xd"/>
[</translation>
    </message>
    <message>
        <source>ファイル名に使えない名前です<byte value="xd"/>
<byte value="xd"/>
[</source>
        <translation>This cannot be used as a file name<byte value="xd"/>
<byte value="xd"/>
[</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>WebpCodec</name>
    <message>
        <source>WebP に変換できません。(%1)</source>
        <translation>Cannot convert to WebP. (%1)</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>幅と高さは %1 ピクセルまでです</source>
        <translation>Width and height can be at most %1 pixels</translation>
    </message>
    <message>
        <source>libwebp のエラー %1</source>
        <translation>libwebp error %1</translation>
    </message>
    <message>
        <source>WebP に変換する画像がありません。</source>
        <translation>There is no picture to convert to WebP.</translation>
    </message>
    <message>
        <source>libwebp の版が合いません</source>
        <translation>libwebp version mismatch</translation>
    </message>
</context>
<context>
    <name>WebpProfile</name>
    <message>
        <source>WebP ファイルに色プロファイルを付けられません。(%1)</source>
        <translation>Cannot attach the colour profile to the WebP file. (%1)</translation>
    </message>
</context>
</TS>
