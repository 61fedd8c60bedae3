// The key list is read as plain text through the bundler's raw import.
declare module '*keys.txt?raw' {
  const text: string;
  export default text;
}
